#include "FileUploadDialog.h"

#include "ui_FileUploadDialog.h"

#include "CorrectionSetData.h"

#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"

#include <QStringList>

#include <cmath>

namespace {

const double DEFAULT_GAIN = 0.0;
const double DEFAULT_EXPOSURE = 10000.0;
const double DEFAULT_TEMPERATURE = 20.0;

QString shown(const CorrectionSetData* set, const std::string& key, double fallback)
{
    const auto value = set ? set->getMetadata(key) : boost::none;
    return QString::number(value ? *value : fallback, 'g', 6);
}

// A text that is no finite number gives none: "nan", "inf" and letters never reach a set.
boost::optional<double> numberIn(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return boost::none;
    return value;
}

bool outside(double value, const boost::optional<FileUploadDialog::Range>& range)
{
    return range && (value < range->minimum || value > range->maximum);
}

QString shownNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Why a field's text cannot be stored, or nothing; with mustBePositive it must also lie above 0.
QString fieldReason(const QLineEdit* edit, const boost::optional<FileUploadDialog::Range>& range, bool mustBePositive,
                    const QString& notANumber, const QString& outsideTemplate)
{
    const boost::optional<double> value = numberIn(edit);
    if (!value || (mustBePositive && *value <= 0.0))
        return notANumber;
    if (outside(*value, range))
        return outsideTemplate.arg(shownNumber(range->minimum), shownNumber(range->maximum));
    return QString();
}

} // namespace

FileUploadDialog::FileUploadDialog(CorrectionSetData* targetSet, QList<CorrectionSetData*>* allSets,
                                   QWidget* parent)
    : QDialog(parent), allSets(allSets), noEqualSet(true), targetSet(targetSet), ui(new Ui_FileUploadDialog),
      originalEmpty(targetSet && targetSet->IsEmpty())
{
    namespace QP = QRV::DPC::QuorralPro;
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (targetSet)
    {
        originalMetadata = targetSet->getAllMetadata();
        ui->headerLabel->setText(ui->headerLabel->text().arg(QString::fromStdString(targetSet->getName())));
        connect(targetSet, &QObject::destroyed, this, &FileUploadDialog::onTargetDestroyed);
    }
    warningTemplate = ui->labelWarning->text();
    ui->labelWarning->hide();

    ui->editGain->setText(shown(targetSet, QP::CORRECTION_SET_METADATA_GAIN, DEFAULT_GAIN));
    ui->editTemperature->setText(shown(targetSet, QP::CORRECTION_SET_METADATA_TEMPERATURE, DEFAULT_TEMPERATURE));
    ui->editExposure->setText(shown(targetSet, QP::CORRECTION_SET_METADATA_EXPOSURE, DEFAULT_EXPOSURE));

    connect(ui->editGain, &QLineEdit::editingFinished, this, &FileUploadDialog::OnMetadataChange);
    connect(ui->editTemperature, &QLineEdit::editingFinished, this, &FileUploadDialog::OnMetadataChange);
    connect(ui->editExposure, &QLineEdit::editingFinished, this, &FileUploadDialog::OnMetadataChange);
    connect(ui->exitButton, &QPushButton::clicked, this, &QWidget::close);
    // On every keystroke: a warning that only came up when the field lost its focus to "Overwrite" would be
    // accepted by that same press, unread.
    for (QLineEdit* edit : {ui->editGain, ui->editTemperature, ui->editExposure})
        connect(edit, &QLineEdit::textChanged, this, &FileUploadDialog::OnMetadataChange);
    connect(ui->buttonOK, &QPushButton::clicked, this, &FileUploadDialog::onOverwriteClick);
    connect(this, &QDialog::rejected, this, &FileUploadDialog::restoreTargetRecord);

    OnMetadataChange();
}

FileUploadDialog::~FileUploadDialog() = default;

QString FileUploadDialog::getResultSetName() const
{
    return resultSetName;
}

void FileUploadDialog::OnMetadataChange()
{
    namespace QP = QRV::DPC::QuorralPro;
    // Values the camera cannot hold are never taken into the record; the reason is shown instead.
    const bool valid = checkFields();
    if (!targetSet || !allSets)
    {
        return;
    }
    if (!valid)
    {
        ui->labelWarning->hide();
        return;
    }
    targetSet->setMetadata(QP::CORRECTION_SET_METADATA_GAIN, *numberIn(ui->editGain));
    targetSet->setMetadata(QP::CORRECTION_SET_METADATA_TEMPERATURE, *numberIn(ui->editTemperature));
    targetSet->setMetadata(QP::CORRECTION_SET_METADATA_EXPOSURE, *numberIn(ui->editExposure));

    noEqualSet = true;
    const QString targetName = QString::fromStdString(targetSet->getName());
    for (const CorrectionSetData* other : *allSets)
    {
        if (targetSet->IsEqual(*other))
        {
            noEqualSet = false;
            resultSetName = QString::fromStdString(other->getName());
            // One call with both names: a "%1" inside a set name is never taken for a place-holder.
            ui->labelWarning->setText(warningTemplate.arg(resultSetName, targetName));
            ui->labelWarning->show();
            break;
        }
    }
    if (noEqualSet)
    {
        resultSetName = targetName;
        ui->labelWarning->hide();
    }
    ui->buttonOK->setEnabled(true);
}

void FileUploadDialog::SetCameraRanges(boost::optional<Range> gain, boost::optional<Range> exposure,
                                       boost::optional<Range> temperature)
{
    gainRange = gain;
    exposureRange = exposure;
    temperatureRange = temperature;
    OnMetadataChange();
}

QString FileUploadDialog::invalidReason() const
{
    const QString reasons[] = {
        fieldReason(ui->editGain, gainRange, false, tr("Gain must be a number."),
                    tr("Gain must lie between %1 and %2.")),
        fieldReason(ui->editExposure, exposureRange, true, tr("Exposure must be a number above 0."),
                    tr("Exposure must lie between %1 and %2 µS.")),
        fieldReason(ui->editTemperature, temperatureRange, false, tr("Temperature set-point must be a number."),
                    tr("Temperature set-point must lie between %1 and %2 °C."))};
    QStringList shown;
    for (const QString& reason : reasons)
        if (!reason.isEmpty())
            shown << reason;
    return shown.join('\n');
}

bool FileUploadDialog::checkFields()
{
    const QString reason = invalidReason();
    ui->labelInvalid->setText(reason);
    ui->labelInvalid->setVisible(!reason.isEmpty());
    const bool valid = reason.isEmpty();
    ui->buttonOK->setEnabled(valid && targetSet && allSets);
    return valid;
}

void FileUploadDialog::onOverwriteClick()
{
    // What the fields show now is what the record holds when the dialog is accepted. A set to be emptied that
    // this press brings up, or changes, has not been read: its warning stands and nothing is accepted yet.
    const QString warned = resultSetName;
    OnMetadataChange();
    if (ui->buttonOK->isEnabled() && resultSetName == warned)
        accept();
}

void FileUploadDialog::restoreTargetRecord()
{
    // What the operator threw away must not stay in the record: a later upload would take it for the
    // set's stored metadata and could name this set as a duplicate to be erased.
    if (!targetSet)
    {
        return;
    }
    targetSet->clearAllMetadata();
    for (const auto& entry : originalMetadata)
    {
        targetSet->setMetadata(entry.first, entry.second);
    }
    targetSet->SetIsEmpty(originalEmpty);
}

void FileUploadDialog::onTargetDestroyed()
{
    // The panel dropped its records (camera gone), and with them the list this dialog was given.
    allSets = nullptr;
    ui->buttonOK->setEnabled(false);
    reject();
}
