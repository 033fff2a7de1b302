#include "MainWindow.h"

#include "AsynchronousCameraController.h"
#include "CorrectionSetData.h"
#include "FileUploadDialog.h"
#include "LoaderDialog.h"
#include "OverviewPanel.h"
#include "RightPanel.h"
#include "Tarvello.h"
#include "TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"
#include "QRVTools/src/Exception.h"

#include <QPointer>

#include <algorithm>
#include <cctype>
#include <exception>
#include <functional>
#include <map>

// The correction-set panel's requests: listing, reading, uploading, switching, restoring and the default set.

namespace {

using QRV::DPC::QuorralPro::CORRECTION_SET_METADATA_EXPOSURE;
using QRV::DPC::QuorralPro::CORRECTION_SET_METADATA_GAIN;
using QRV::DPC::QuorralPro::CORRECTION_SET_METADATA_TEMPERATURE;

bool IsNoSet(const std::string& name)
{
    return name.empty() || name == Tarvello::NoSetName;
}

// The two older families take a new set without a restart.
bool NeedsRestartAfterUpload(std::string family)
{
    std::transform(family.begin(), family.end(), family.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return family.rfind("tuvo", 0) != 0 && family.rfind("keldo", 0) != 0;
}

void FillMissing(CorrectionSetData& record, const std::string& key, double value)
{
    if (!record.getMetadata(key))
        record.setMetadata(key, value);
}

// What a record held before the upload workflow filled it in, so that a cancelled or failed upload
// leaves no metadata on it that the camera never stored.
struct RecordState
{
    std::map<std::string, double> metadata;
    bool empty;

    explicit RecordState(const CorrectionSetData& record) : metadata(record.getAllMetadata()), empty(record.IsEmpty()) {}

    void RestoreInto(CorrectionSetData& record) const
    {
        record.clearAllMetadata();
        for (const auto& entry : metadata)
            record.setMetadata(entry.first, entry.second);
        record.SetIsEmpty(empty);
    }
};

using LimitsQuery = bool (AsynchronousCameraController::*)(double&, double&);

// A range the camera cannot tell bounds nothing.
boost::optional<FileUploadDialog::Range> CameraRange(AsynchronousCameraController* controller, LimitsQuery query)
{
    double minimum = 0.0;
    double maximum = 0.0;
    if (!(controller->*query)(minimum, maximum) || minimum > maximum)
        return boost::none;
    return FileUploadDialog::Range{minimum, maximum};
}

// The panel's record of a set; null when the panel has none (its records go with the camera).
CorrectionSetData* FindRecord(RightPanel* panel, const std::string& name)
{
    for (CorrectionSetData* record : *panel->GetCorrectionSetList())
        if (record && record->getName() == name)
            return record;
    return nullptr;
}

using Report = std::function<void(const QString&)>;

// The camera's default set, or none when it cannot be told; the failure is reported.
std::string DefaultSetName(AsynchronousCameraController* controller, const Report& report)
{
    try
    {
        return controller->GetDefaultCorrectionSet();
    }
    catch (const QRV::System::Exception& error)
    {
        report(QString::fromStdString(error.GetMessage()));
    }
    catch (const std::exception& error)
    {
        report(QString::fromLocal8Bit(error.what()));
    }
    return std::string();
}

// The restart that the upload note offers; a camera that cannot be reset must not end the application.
void ResetCamera(AsynchronousCameraController* controller, const Report& report)
{
    try
    {
        controller->ResetCamera();
    }
    catch (const QRV::System::Exception& error)
    {
        report(QString::fromStdString(error.ToString()));
    }
    catch (const std::exception& error)
    {
        report(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

std::function<void(const QString&)> MainWindow::CameraInfoReport()
{
    return [this](const QString& text) { ShowMessage(tr("Camera info"), text); };
}

void MainWindow::UploadListToTheCamera()
{
    const std::string target = rightPanel->GetCurrentRow().toStdString();
    // A selection whose record has gone (the camera was unplugged meanwhile) is no selection.
    QPointer<CorrectionSetData> record = IsNoSet(target) ? nullptr : FindRecord(rightPanel, target);
    if (!record)
    {
        ShowMessage(tr("Correction list info"), tr("Select a correction set"));
        return;
    }

    bool written = false;
    if (controller->IsTemperatureControlAvailable() && treeModel->getDefectList().size() > 0)
        written = UploadWithMetadata(target, record);
    else
        written = UploadAfterConfirmation(target, record);
    if (!written)
        return;
    // What the list shows now is what the camera holds.
    treeModel->markAsSaved();

    loaderDialog->DisplayNextStepInformation();
    CloseProgress();
    if (NeedsRestartAfterUpload(controller->getCurrentCameraFamilyName()))
        ShowMessage(tr("Upload successful"), tr("Changes will only take effect after restarting the camera"),
                    tr("Restart"), [this] { ResetCamera(controller, CameraInfoReport()); });
}

bool MainWindow::UploadWithMetadata(const std::string& target, CorrectionSetData* targetRecord)
{
    QPointer<CorrectionSetData> record = targetRecord;
    loaderDialog->PushBackToList(tr("Checking correction set..."));
    loaderDialog->PushBackToList(tr("Uploading to the camera..."));
    loaderDialog->PushBackToList(tr("Remove duplicates..."));

    const RecordState before(*record);
    // Each read can show a camera message, whose event loop can see the panel's records go.
    const double gain = controller->GetCurrentGain();
    if (record)
        FillMissing(*record, CORRECTION_SET_METADATA_GAIN, gain);
    const double exposure = controller->GetCurrentExposure();
    if (record)
        FillMissing(*record, CORRECTION_SET_METADATA_EXPOSURE, exposure);
    const double temperature = controller->GetCurrentTemperatureSetpointValue();
    if (record)
        FillMissing(*record, CORRECTION_SET_METADATA_TEMPERATURE, temperature);
    if (!record)
    {
        loaderDialog->ClearInfoList();
        return false;
    }
    record->SetIsEmpty(false);

    QString resultName;
    {
        FileUploadDialog dialog(record, rightPanel->GetCorrectionSetList(), this);
        dialog.SetCameraRanges(CameraRange(controller, &AsynchronousCameraController::GetGainLimits),
                               CameraRange(controller, &AsynchronousCameraController::GetExposureLimits),
                               CameraRange(controller, &AsynchronousCameraController::GetTemperatureSetpointLimits));
        const bool accepted = dialog.exec() == QDialog::Accepted;
        resultName = dialog.getResultSetName();
        if (!accepted || !record)
        {
            if (record)
                before.RestoreInto(*record);
            loaderDialog->ClearInfoList();
            return false;
        }
    }

    ApplicationLoaderShow();
    const std::map<std::string, double> metadata = record->getAllMetadata();
    bool succeeded = false;
    const auto stored = controller->WriteCorrectionSet(target, metadata, treeModel, &succeeded);
    if (!succeeded)
    {
        // The operator's list stays as it was; the record shows what the camera still holds.
        if (record)
            before.RestoreInto(*record);
        CloseProgress();
        return false;
    }
    treeModel->setupModelData(stored, imageWidth, imageHeight);
    if (record)
        rightPanel->UpdateSetItemMetadata(QString::fromStdString(target), record);

    const std::string duplicate = resultName.toStdString();
    if (record && duplicate != target && FindRecord(rightPanel, duplicate))
        EmptyDuplicateSet(duplicate, record);
    loaderDialog->DisplayNextStepInformation();
    return true;
}

void MainWindow::EmptyDuplicateSet(const std::string& duplicate, CorrectionSetData* targetRecord)
{
    QPointer<CorrectionSetData> record = targetRecord;
    const std::map<std::string, double> metadata = record->getAllMetadata();
    // The duplicate is written from an empty list of its own: the list goes on showing what the uploaded set
    // holds, whatever becomes of the duplicate.
    TreeModel emptyList;
    bool succeeded = false;
    const auto stored = controller->WriteCorrectionSet(duplicate, metadata, &emptyList, &succeeded);
    if (!succeeded || !stored.empty() || !record || !FindRecord(rightPanel, duplicate))
        return;
    // The panel clears a record's metadata only from a source that carries metadata and is flagged empty.
    record->SetIsEmpty(true);
    rightPanel->UpdateSetItemMetadata(QString::fromStdString(duplicate), record);
    record->SetIsEmpty(false);
}

bool MainWindow::UploadAfterConfirmation(const std::string& target, CorrectionSetData* targetRecord)
{
    QPointer<CorrectionSetData> record = targetRecord;
    if (!Ask(tr("Confirm"),
             tr("Are you sure? \n Overwrite current correction set '%1'").arg(QString::fromStdString(target))))
    {
        loaderDialog->ClearInfoList();
        return false;
    }
    loaderDialog->PushBackToList(tr("Uploading to the camera..."));
    ApplicationLoaderShow();
    bool succeeded = false;
    const auto stored = controller->WriteCorrectionSet(target, std::map<std::string, double>(), treeModel, &succeeded);
    if (!succeeded)
    {
        CloseProgress();
        return false;
    }
    treeModel->setupModelData(stored, imageWidth, imageHeight);
    // A set written here is read from the camera the next time it is chosen, not taken as empty.
    if (record)
        record->SetIsEmpty(stored.empty());
    return true;
}

void MainWindow::PassReadingDefectSignal(QString name)
{
    if (!treeModel->isEmpty() && treeModel->hasUnsavedDefects() &&
        !Ask(tr("Confirm"), tr("Are you sure? \nOverwrite current pixel list")))
    {
        rightPanel->SelectPreviousSet();
        return;
    }
    // Inside another workflow the progress dialog is already up with that workflow's steps.
    const bool showsProgress = !ProgressShown();
    if (showsProgress)
    {
        loaderDialog->PushBackToList(tr("Reading defects from camera..."));
        ApplicationLoaderShow();
    }
    if (!name.isEmpty())
    {
        // A read that failed (and was reported) gives no list: the operator keeps the one shown.
        bool read = false;
        const auto defects = controller->ReadCorrectionSet(name, treeModel, &read);
        if (read)
            treeModel->setupModelData(defects, controller->getSensorWidth(), controller->getSensorHeight());
    }
    else
    {
        treeModel->clear();
    }
    loaderDialog->DisplayNextStepInformation();
    if (showsProgress)
    {
        CloseProgress();
    }
}

void MainWindow::OnRightPanelButtonClick(int state)
{
    if (state == Qt::Checked)
    {
        loaderDialog->PushBackToList(tr("Reading correction sets..."));
        loaderDialog->PushBackToList(tr("Reading defects from camera..."));
        loaderDialog->PushBackToList(tr("Opening right panel..."));
        ApplicationLoaderShow();
        SetCorrectionSet();
        loaderDialog->DisplayNextStepInformation();
        rightPanel->show();
        loaderDialog->DisplayNextStepInformation();
        ui.labelPixelList->setStyleSheet("color:white; background:none;");
        CloseProgress();
        // The overview follows the image area again once the layout has made room for the panel.
        FollowImageArea();
    }
    else if (state == Qt::Unchecked)
    {
        rightPanel->hide();
        ui.labelPixelList->setStyleSheet("color: #dbdbdb; background:none;");
        FollowImageArea();
    }
}

void MainWindow::SetCorrectionSet()
{
    if (correctionSetsRead || cameraIndex == -1)
        return;
    rightPanel->ResetCorrectionSetList();
    controller->GetCorrectionSets(rightPanel->GetCorrectionSetList());
    rightPanel->SetCorrectionSets();
    correctionSetsRead = true;
    rightPanel->SetDefaultCorrectionSet(DefaultSetName(controller, CameraInfoReport()));
}

void MainWindow::PassChangingStateSignal(QString name)
{
    loaderDialog->PushBackToList(tr("Changing DPC state..."));
    ApplicationLoaderShow();
    if (name != ACTIVE_SET_NONE_TEXT)
    {
        // The panel has made the set active exactly when the operator asked for it on; the camera's own state
        // decides whether anything is written, and the panel then shows what the camera reports.
        controller->SetDpcState(name, rightPanel->GetActiveSetName() == name);
        loaderDialog->DisplayNextStepInformation();
        ShowCameraCorrectionState();
    }
    CloseProgress();
}

void MainWindow::ShowCameraCorrectionState()
{
    bool known = false;
    const QStringList enabled = controller->GetEnabledCorrectionSets(&known);
    // A camera that could not tell has said so in a message; the panel is not given a guess.
    if (known)
        rightPanel->ShowCorrectionState(enabled);
}

void MainWindow::PassRestoringCorrectionSet()
{
    if (!Ask(tr("Confirm"), tr("Are you sure? \nReset current correction set to default ")))
        return;
    loaderDialog->PushBackToList(tr("Getting current row..."));
    loaderDialog->PushBackToList(tr("Restoring correction set..."));
    ApplicationLoaderShow();
    const QString name = rightPanel->GetCurrentRow();
    if (!IsNoSet(name.toStdString()))
    {
        loaderDialog->DisplayNextStepInformation();
        controller->RestoreSetToDefault(name);
    }
    else
    {
        ShowMessage(tr("Correction list info"), tr("Select a correction set"));
    }
    CloseProgress();
}

void MainWindow::SetDefaultCorrectionSetSlot(const std::string& name)
{
    // The panel's text can change while the camera is asked; keep the name that was chosen.
    const std::string chosen = name;
    const std::string previous = DefaultSetName(controller, CameraInfoReport());
    QString failure;
    try
    {
        controller->SetDefaultCorrectionSet(chosen);
        rightPanel->SetDefaultCorrectionSet(chosen);
        return;
    }
    catch (const QRV::System::Exception& error)
    {
        failure = QString::fromStdString(error.GetMessage());
    }
    catch (const std::exception& error)
    {
        failure = QString::fromLocal8Bit(error.what());
    }
    rightPanel->SetDefaultCorrectionSet(previous);
    ShowMessage(tr("Camera info"), failure);
}
