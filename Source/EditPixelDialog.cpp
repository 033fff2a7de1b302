/*
 * Fills the form with one defect's values, locks the fields its type fixes, and hands back four
 * numbers once they pass DefectScope::CheckForm. User edits rerun that check through
 * ValidateEnteredValues, and confirming runs it again before anything is stored. The result fields
 * start at -1 and change only in the two button slots, so GetNewPixelPoint is meaningful after the
 * dialog has closed with accept.
 */
#include "EditPixelDialog.h"

#include "DefectScope.h"

#include <QIcon>
#include <QIntValidator>

namespace {

// Indexed by the type code, so the order matters: code 4 gives "Column Defect". QT_TRANSLATE_NOOP
// only marks the texts for extraction; the lookup happens in KindText.
const char* const KIND_TEXTS[] = {QT_TRANSLATE_NOOP("EditPixelDialog", "Single Pixel Defect"),
    QT_TRANSLATE_NOOP("EditPixelDialog", "Pixel Column Defect"),
    QT_TRANSLATE_NOOP("EditPixelDialog", "Pixel Row Defect"), QT_TRANSLATE_NOOP("EditPixelDialog", "Cluster Defect"),
    QT_TRANSLATE_NOOP("EditPixelDialog", "Column Defect"), QT_TRANSLATE_NOOP("EditPixelDialog", "Row Defect")};

} // namespace

EditPixelDialog::EditPixelDialog(
    QWidget* parent, int type, int x, int y, int sensorWidth, int sensorHeight, int width, int height)
    : QDialog(parent)
    , resultX(-1)
    , resultY(-1)
    , resultWidth(-1)
    , resultHeight(-1)
    , sensorWidth(sensorWidth)
    , sensorHeight(sensorHeight)
    , initialWidth(width)
    , initialHeight(height)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    connect(ui.confirmButton, SIGNAL(clicked()), this, SLOT(OnConfirmButtonClick()));
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(OnCancelButtonClick()));
    connect(ui.cancelButton, SIGNAL(clicked()), this, SLOT(OnCancelButtonClick()));
    // textEdited fires for the user's typing but not for setText, so filling the fields below
    // triggers no check on a half-filled form.
    for (QLineEdit* edit : {ui.lineEditX, ui.lineEditY, ui.lineEditWidth, ui.lineEditHeight}) {
        connect(edit, SIGNAL(textEdited(const QString&)), this, SLOT(ValidateEnteredValues(const QString&)));
    }

    // Extents are bounded by the sensor alone: whether x + width still fits is the rectangle check's
    // question, which sees both values as they are now.
    ui.lineEditX->setValidator(new QIntValidator(0, sensorWidth - 1, this));
    ui.lineEditY->setValidator(new QIntValidator(0, sensorHeight - 1, this));
    ui.lineEditWidth->setValidator(new QIntValidator(1, sensorWidth, this));
    ui.lineEditHeight->setValidator(new QIntValidator(1, sensorHeight, this));

    ui.lineEditX->setText(QString::number(x));
    ui.lineEditY->setText(QString::number(y));
    ui.lineEditWidth->setText(QString::number(initialWidth));
    ui.lineEditHeight->setText(QString::number(initialHeight));
    ui.comboBox->setEnabled(false);
    setWindowIcon(QIcon(QStringLiteral(":/icons/resources/logo-taskbar.png")));

    // Locks the values that the type fixes. Type 1, for example, keeps its width while x, y and
    // height stay editable; type 4 leaves only x open.
    switch (type) {
    case 0:
        ui.lineEditWidth->setEnabled(false);
        ui.lineEditHeight->setEnabled(false);
        break;
    case 1:
        ui.lineEditWidth->setEnabled(false);
        break;
    case 2:
        ui.lineEditHeight->setEnabled(false);
        break;
    case 4:
        ui.lineEditY->setEnabled(false);
        ui.lineEditWidth->setEnabled(false);
        ui.lineEditHeight->setEnabled(false);
        break;
    case 5:
        ui.lineEditX->setEnabled(false);
        ui.lineEditWidth->setEnabled(false);
        ui.lineEditHeight->setEnabled(false);
        break;
    default:
        break;
    }
    // This guard also keeps the index into KIND_TEXTS within 0 to 5.
    if (type >= 0 && type <= 5 && type != 3) {
        ui.comboBox->addItem(KindText(type));
    }
    // Needed once by hand, because the setText calls above did not start it.
    ValidateEnteredValues();
}

std::tuple<int, int, int, int> EditPixelDialog::GetNewPixelPoint() const
{
    return std::make_tuple(resultX, resultY, resultWidth, resultHeight);
}

void EditPixelDialog::OnConfirmButtonClick()
{
    // A failed check leaves the dialog open and the results unchanged.
    if (!DefectScope::CheckForm(ui, sensorWidth, sensorHeight)) {
        return;
    }
    resultX = ui.lineEditX->text().toInt();
    resultY = ui.lineEditY->text().toInt();
    resultWidth = ui.lineEditWidth->text().toInt();
    resultHeight = ui.lineEditHeight->text().toInt();
    accept();
}

void EditPixelDialog::OnCancelButtonClick()
{
    // Reset before closing, so the caller cannot mistake anything for a confirmed result.
    resultX = -1;
    resultY = -1;
    resultWidth = -1;
    resultHeight = -1;
    reject();
}

void EditPixelDialog::ValidateEnteredValues(const QString&)
{
    DefectScope::CheckForm(ui, sensorWidth, sensorHeight);
}

QString EditPixelDialog::KindText(int code)
{
    // Does no range check of its own; the caller must pass 0 to 5.
    return tr(KIND_TEXTS[code]);
}
