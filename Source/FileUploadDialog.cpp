#include "FileUploadDialog.h"

#include "ui_FileUploadDialog.h"

#include "CorrectionSetData.h"

#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"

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

// Anything that is not a finite number is stored as 0, so no camera ever receives "nan" or "inf".
double valueOf(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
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
    connect(ui->buttonOK, &QPushButton::clicked, this, &QDialog::accept);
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
    if (!targetSet || !allSets)
    {
        return;
    }
    targetSet->setMetadata(QP::CORRECTION_SET_METADATA_GAIN, valueOf(ui->editGain));
    targetSet->setMetadata(QP::CORRECTION_SET_METADATA_TEMPERATURE, valueOf(ui->editTemperature));
    targetSet->setMetadata(QP::CORRECTION_SET_METADATA_EXPOSURE, valueOf(ui->editExposure));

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
