/*
 * Lets the user describe one sensor defect by kind, position and size, and hands it on through the
 * SendDataBack signal. The constructor fills the kind selector from the supported codes and keeps
 * offeredCodes in step with it, so a selector row leads back to its code. Choosing a kind presets
 * and locks the fields that the kind fixes. Edits, kind changes and the confirm button all run
 * DefectScope::CheckForm against the sensor size, but only the confirm button acts on its result.
 */
#include "AddDialog.h"

#include "DefectScope.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QIntValidator>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace {

// Indexed by defect code, so the order must follow Code. The macro only marks the texts for
// translation; KindText looks the translation up at run time.
const char* const KIND_TEXTS[] = {QT_TRANSLATE_NOOP("AddDialog", "Single Pixel Defect"),
    QT_TRANSLATE_NOOP("AddDialog", "Pixel Column Defect"), QT_TRANSLATE_NOOP("AddDialog", "Pixel Row Defect"),
    QT_TRANSLATE_NOOP("AddDialog", "Cluster Defect"), QT_TRANSLATE_NOOP("AddDialog", "Column Defect"),
    QT_TRANSLATE_NOOP("AddDialog", "Row Defect")};

enum Code
{
    SinglePixel = 0,
    PixelColumn = 1,
    PixelRow = 2,
    Cluster = 3,
    Column = 4,
    Row = 5
};

} // namespace

AddDialog::AddDialog(QWidget* parent, int width, int height, const std::vector<int>& supportedCodes)
    : QDialog(parent)
    , selectedIndex(0)
    , sensorWidth(width)
    , sensorHeight(height)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/resources/logo-taskbar.png")));

    connect(ui.confirmButton, SIGNAL(clicked()), this, SLOT(OnButtonAddClick()));
    connect(ui.cancelButton, SIGNAL(clicked()), this, SLOT(OnCancelButtonClick()));
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(OnCancelButtonClick()));

    offeredCodes.clear();
    for (int code : supportedCodes) {
        // A code outside 0 to 5 has no entry in KIND_TEXTS and is skipped. Rows and codes can
        // therefore differ: supported codes 0, 4 and 9 give two rows, and row 1 means code 4.
        if (code >= SinglePixel && code <= Row) {
            ui.comboBox->addItem(KindText(code), QVariant());
            offeredCodes.push_back(code);
        }
    }

    // Connected only after filling, because adding the first item already changes the current
    // index, at a moment when offeredCodes does not hold its code yet. The call at the end of the
    // constructor sets up row 0 instead.
    connect(ui.comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnCurrentItemChanged(int)));
    for (QLineEdit* edit : {ui.lineEditX, ui.lineEditY, ui.lineEditWidth, ui.lineEditHeight}) {
        // textEdited fires for user input only, so the presets written by OnCurrentItemChanged do
        // not each start a check.
        connect(edit, SIGNAL(textEdited(const QString&)), this, SLOT(ValidateEnteredValues(const QString&)));
        edit->setMinimumSize(60, 20);
    }
    // Positions count from 0 while sizes may span the sensor: with a width of 1920, X ends at 1919
    // but the width field at 1920.
    ui.lineEditX->setValidator(new QIntValidator(0, width - 1, this));
    ui.lineEditY->setValidator(new QIntValidator(0, height - 1, this));
    ui.lineEditWidth->setValidator(new QIntValidator(0, width, this));
    ui.lineEditHeight->setValidator(new QIntValidator(0, height, this));

    OnCurrentItemChanged(0);
}

void AddDialog::setVisible(bool visible)
{
    // move() sets WA_Moved, so a dialog that is hidden and shown again keeps its position.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved))
        PlaceOverActiveWindow();
    QDialog::setVisible(visible);
}

void AddDialog::PlaceOverActiveWindow()
{
    // A frameless window that the window manager places is never told where it went, so the kind
    // selector's list would open where the dialog is thought to be, at the screen's corner. Placed by
    // the dialog itself, over the window it was opened from, its position is known.
    if (layout())
        layout()->activate();
    // Without an active window, the first visible main window serves as anchor, and failing that
    // the mouse position.
    const QWidget* anchor = QApplication::activeWindow();
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (!anchor && top != this && top->isVisible() && top->inherits("QMainWindow"))
            anchor = top;
    const QPoint centre = anchor ? anchor->frameGeometry().center() : QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect place(QPoint(0, 0), size());
    place.moveCenter(centre);
    if (screen)
    {
        const QRect room = screen->availableGeometry();
        // QRect::right() is the last column inside, hence the + 1: in a room from 0 to 1919, a
        // dialog 400 wide starts at 1520 at most. The outer max wins when the dialog is wider than
        // the room, keeping its left edge in view.
        place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
        place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
    }
    move(place.topLeft());
}

void AddDialog::OnButtonAddClick()
{
    if (offeredCodes.empty()) {
        close();
        return;
    }
    // The button can be reached while the fields are being changed; what they hold now decides.
    if (!DefectScope::CheckForm(ui, sensorWidth, sensorHeight)) {
        return;
    }
    const int code = offeredCodes.at(static_cast<std::size_t>(selectedIndex));
    const int x = ui.lineEditX->text().toInt();
    const int y = ui.lineEditY->text().toInt();
    const int width = code == Row ? sensorWidth : ui.lineEditWidth->text().toInt();
    const int height = code == Column ? sensorHeight : ui.lineEditHeight->text().toInt();
    emit SendDataBack(x, y, width, height, code, 0);
    close();
}

void AddDialog::OnCancelButtonClick()
{
    close();
}

void AddDialog::OnCurrentItemChanged(int index)
{
    selectedIndex = index;
    // The previous kind may have locked any of these, so all are released before the new kind
    // locks its own.
    for (QLineEdit* edit : {ui.lineEditX, ui.lineEditY, ui.lineEditWidth, ui.lineEditHeight}) {
        edit->setEnabled(true);
    }
    ui.lineEditWidth->clear();
    ui.lineEditHeight->clear();

    if (!offeredCodes.empty() && index >= 0 && index < static_cast<int>(offeredCodes.size())) {
        switch (offeredCodes[static_cast<std::size_t>(index)]) {
        case SinglePixel:
            ui.lineEditWidth->setText(QStringLiteral("1"));
            ui.lineEditHeight->setText(QStringLiteral("1"));
            ui.lineEditWidth->setEnabled(false);
            ui.lineEditHeight->setEnabled(false);
            break;
        case PixelColumn:
            ui.lineEditWidth->setText(QStringLiteral("1"));
            ui.lineEditWidth->setEnabled(false);
            break;
        case PixelRow:
            ui.lineEditHeight->setText(QStringLiteral("1"));
            ui.lineEditHeight->setEnabled(false);
            break;
        case Column:
            ui.lineEditY->setText(QStringLiteral("0"));
            ui.lineEditHeight->setText(QString::number(sensorHeight));
            ui.lineEditWidth->setText(QStringLiteral("1"));
            ui.lineEditY->setEnabled(false);
            ui.lineEditHeight->setEnabled(false);
            ui.lineEditWidth->setEnabled(false);
            break;
        case Row:
            ui.lineEditX->setText(QStringLiteral("0"));
            ui.lineEditWidth->setText(QString::number(sensorWidth));
            ui.lineEditHeight->setText(QStringLiteral("1"));
            ui.lineEditX->setEnabled(false);
            ui.lineEditWidth->setEnabled(false);
            ui.lineEditHeight->setEnabled(false);
            break;
        // A cluster lands here and leaves all four fields open.
        default:
            break;
        }
    }
    // A change of kind empties width and height: the check runs again so that OK never sends a
    // defect the fields no longer describe.
    ValidateEnteredValues();
}

void AddDialog::ValidateEnteredValues(const QString&)
{
    DefectScope::CheckForm(ui, sensorWidth, sensorHeight);
}

QString AddDialog::KindText(int code)
{
    // No range check here: the constructor's filter keeps the index valid.
    return tr(KIND_TEXTS[code]);
}
