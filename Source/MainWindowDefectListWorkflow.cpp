#include "MainWindow.h"

#include "AddDialog.h"
#include "AsynchronousCameraController.h"
#include "DefectScope.h"
#include "EditPixelDialog.h"
#include "LoadFromXmlImpl.h"
#include "LoaderDialog.h"
#include "RightPanel.h"
#include "SaveAsXmlImpl.h"
#include "TreeModel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>

#include <algorithm>
#include <tuple>

// Editing the defect list: by dialog, by mouse, erase, clear, copy and paste, and the XML files.

namespace {

// The largest area one mouse mark may cover.
constexpr int MAX_PIX_CLUSTER = 25;

const char* const FILE_DIALOG_STYLE = "QWidget { background-color: rgb(66,67,68); color: lightgrey; font-size: 12px; } "
                                      "QHeaderView::section { background-color: rgb(66,67,68); }";

void ProcessEvents()
{
    QCoreApplication::processEvents();
}

// A file name made from a camera's name: path separators and other characters a file name should not
// hold become '_', so the proposal always names a file in the folder it is proposed in.
QString FileNameFromCameraName(const QString& cameraName)
{
    QString name;
    for (const QChar c : cameraName)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '(' || c == ')' || c == '.' || c == ' ';
        name += plain ? c : QChar('_');
    }
    name = name.trimmed();
    // Leading dots go too, since they would make a hidden file on Unix. 'Cam/1:A' gives
    // 'Cam_1_A.xml', while '...' ends up empty and gives 'defects.xml'.
    while (name.startsWith('.'))
        name.remove(0, 1);
    return (name.isEmpty() ? QStringLiteral("defects") : name) + QStringLiteral(".xml");
}

// A refusal names this many entries at most, so that the message stays on the screen.
constexpr int MAX_NAMED_ENTRIES = 10;

// The copied entries held to the sensor, and the positions in the copy (from 1) of those that do not.
struct PasteFit
{
    QVector<DefectInfo> onSensor;
    QVector<int> offSensor;
};

PasteFit HoldCopyToSensor(const QVector<DefectInfo>& copied, int sensorWidth, int sensorHeight)
{
    PasteFit fit;
    for (int i = 0; i < copied.size(); ++i)
    {
        DefectInfo d = copied[i];
        if (DefectScope::FitToSensor(d, sensorWidth, sensorHeight))
            fit.onSensor.append(d);
        else
            fit.offSensor.append(i + 1);
    }
    return fit;
}

QString PasteRefusalText(const QVector<DefectInfo>& copied, const PasteFit& fit, int sensorWidth, int sensorHeight)
{
    QString text = fit.onSensor.isEmpty()
        ? MainWindow::tr("No copied entry lies on the sensor of %1 x %2. The list is unchanged.")
              .arg(sensorWidth).arg(sensorHeight)
        : MainWindow::tr("Pasted %1 of %2 copied entries. Not pasted, outside the sensor of %3 x %4:")
              .arg(fit.onSensor.size()).arg(copied.size()).arg(sensorWidth).arg(sensorHeight);
    const int named = std::min<int>(fit.offSensor.size(), MAX_NAMED_ENTRIES);
    for (int i = 0; i < named; ++i)
    {
        const int entry = fit.offSensor[i];
        const DefectInfo& d = copied[entry - 1];
        text += "\n" + MainWindow::tr("Entry %1: the %2 at x %3, y %4 (%5 x %6)")
                            .arg(entry).arg(TreeModel::defectCodeText(d.type)).arg(d.x).arg(d.y).arg(d.width)
                            .arg(d.height);
    }
    if (fit.offSensor.size() > named)
        text += "\n" + MainWindow::tr("and %1 more").arg(fit.offSensor.size() - named);
    return text;
}

} // namespace

// Stops acquisition only if it is running and tells the caller whether it did.
// StartStopAcquisition serves both directions, so calling it on a stopped stream would start it.
bool MainWindow::PauseStream()
{
    const bool streaming = controller->GetIfStreaming();
    if (streaming)
        controller->StartStopAcquisition();
    return streaming;
}

// Takes the result of PauseStream: a stream that was not running before stays stopped, and one
// started again meanwhile is not toggled off.
void MainWindow::ResumeStream(bool paused)
{
    if (paused && !controller->GetIfStreaming())
        controller->StartStopAcquisition();
}

bool MainWindow::MayDiscardDefectList(const QString& question)
{
    return !treeModel->hasEntriesAddedSinceSaved() || Ask(tr("Confirm"), question);
}

void MainWindow::ShowDialog()
{
    if (!dpcSupported)
    {
        ShowMessage(tr("Error"), tr("DPC not supported"));
        return;
    }
    const bool stopped = PauseStream();
    {
        AddDialog dialog(nullptr, imageWidth, imageHeight, supportedDefectCodes);
        connect(&dialog, &AddDialog::SendDataBack, treeModel, &TreeModel::addDefectItem);
        dialog.exec();
    }
    ResumeStream(stopped);
}

// Ends in exactly one call on treeModel, onDefectEdited or cancelEditing, so the model learns the
// outcome either way. The type is handed back unchanged.
void MainWindow::EditDefectEntry(int x, int y, int width, int height, int type)
{
    EditPixelDialog dialog(this, type, x, y, imageWidth, imageHeight, width, height);
    if (dialog.exec() == QDialog::Accepted)
    {
        int newX = 0, newY = 0, newWidth = 0, newHeight = 0;
        std::tie(newX, newY, newWidth, newHeight) = dialog.GetNewPixelPoint();
        treeModel->onDefectEdited(newX, newY, newWidth, newHeight, type);
    }
    else
    {
        treeModel->cancelEditing();
    }
}

void MainWindow::SetPressedPoint(QPointF& point, int width, int height, int type)
{
    if (!dpcSupported)
    {
        ShowMessage(tr("Error"), tr("DPC not supported"));
        return;
    }
    // A mark that does not lie on the image names no pixel of the sensor.
    if (point.x() < 0 || point.y() < 0 || width < 1 || height < 1)
        return;
    const int x = static_cast<int>(point.x());
    const int y = static_cast<int>(point.y());
    if (qint64(width) * height > MAX_PIX_CLUSTER)
    {
        ShowMessage(tr("Error"), tr("Too many pixels!"));
        return;
    }
    if (qint64(x) + width > imageWidth || qint64(y) + height > imageHeight)
        return;
    treeModel->addDefectItem(x, y, width, height, type, 0);
}

void MainWindow::PassDeletingPoint(QPointF point)
{
    treeModel->removeDefectPixel(static_cast<int>(point.x()), static_cast<int>(point.y()));
}

void MainWindow::DeleteAllPixelsSlot()
{
    if (!Ask(tr("Deleting list"), tr("WARNING: All list entries will be deleted!")))
        return;
    treeModel->clear();
    FormWidget<QPushButton>(rightPanel, "clearListButton")->setEnabled(false);
}

void MainWindow::UpdateClearListButton()
{
    if (!clearListButton)
        clearListButton = FormWidget<QPushButton>(rightPanel, "clearListButton");
    clearListButton->setEnabled(dpcSupported && pixelEditingEnabled && !treeModel->isEmpty());
}

void MainWindow::OnCopyPixelListButtonClicked()
{
    copiedDefects = treeModel->getDefectList();
    const int count = copiedDefects.size();
    const QString text =
        QString("The pixel list '%1' was copied (%2 defect%3). You can paste it into the selected Set.")
            .arg(rightPanel->GetCurrentRow(), QString::number(count), count == 1 ? QString() : QString("s"));
    ShowMessage(tr("Copy success"), text);
}

void MainWindow::OnPastePixelListButtonClicked()
{
    // A list copied on a larger sensor can hold entries this camera has no pixels for: they are named, the
    // others pasted, and the copy keeps them all. When nothing fits, the list is left as it is.
    const PasteFit fit = HoldCopyToSensor(copiedDefects, imageWidth, imageHeight);
    if (fit.offSensor.isEmpty() || !fit.onSensor.isEmpty())
        treeModel->setupModelData(fit.onSensor, imageWidth, imageHeight);
    if (!fit.offSensor.isEmpty())
        ShowMessage(tr("Paste info"), PasteRefusalText(copiedDefects, fit, imageWidth, imageHeight));
}

void MainWindow::SaveXmlFile()
{
    loaderDialog->PushBackToList(tr("Stopping image acquisition..."));
    loaderDialog->PushBackToList(tr("Saving pixels to .xml..."));
    loaderDialog->PushBackToList(tr("Starting image acquisition..."));
    ApplicationLoaderShow();
    ProcessEvents();
    const bool stopped = PauseStream();
    loaderDialog->DisplayNextStepInformation();
    ProcessEvents();

    // What went wrong is told once the workflow is over, so that no progress stands behind the message.
    QString infoTitle;
    QString info;
    const QVector<DefectInfo> list = treeModel->getDefectList();
    if (list.isEmpty())
    {
        infoTitle = tr("Loading info");
        info = tr("List is empty!");
    }
    else
    {
        const QString proposed = QDir::home().filePath(FileNameFromCameraName(controller->GetCameraName("Full")));
        QDialog unseenParent(this);
        unseenParent.setStyleSheet(FILE_DIALOG_STYLE);
        const QString path = QFileDialog::getSaveFileName(&unseenParent, tr("Save File"), proposed, "*.xml", nullptr,
                                                          QFileDialog::DontUseNativeDialog);
        // The operator must know when the list is not on disk.
        if (!path.isEmpty())
        {
            if (SaveAsXmlImpl(path, list))
            {
                treeModel->markAsSaved();
            }
            else
            {
                infoTitle = tr("Error");
                info = tr("The pixel list could not be saved to '%1'").arg(path);
            }
        }
    }

    loaderDialog->DisplayNextStepInformation();
    ProcessEvents();
    ResumeStream(stopped);
    ProcessEvents();
    CloseProgress();
    if (!info.isEmpty())
        ShowMessage(infoTitle, info);
}

void MainWindow::LoadXmlFile()
{
    loaderDialog->PushBackToList(tr("Stopping image acquisition..."));
    loaderDialog->PushBackToList(tr("Reading pixels from .xml..."));
    loaderDialog->PushBackToList(tr("Starting image acquisition..."));
    ApplicationLoaderShow();
    ProcessEvents();
    const bool stopped = PauseStream();
    ProcessEvents();

    QString path;
    {
        QDialog unseenParent(this);
        unseenParent.setStyleSheet(FILE_DIALOG_STYLE);
        path = QFileDialog::getOpenFileName(&unseenParent, tr("Open file"), QDir::homePath(), "*.xml", nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }
    loaderDialog->DisplayNextStepInformation();
    ProcessEvents();

    QString failure;
    if (!path.isEmpty())
    {
        if (!rightPanel->isEnabled() || cameraIndex == -1)
        {
            failure = tr("To load .xml file\nchoose a camera first");
        }
        else
        {
            // Read into a list of its own first: a file that does not load leaves the operator's list as it was.
            TreeModel loaded;
            QString problem;
            if (LoadFromXmlImpl(path, &loaded, imageWidth, imageHeight, supportedDefectCodes, &problem))
            {
                treeModel->setupModelData(loaded.getDefectList(), imageWidth, imageHeight);
                treeModel->markAsSaved();
            }
            else
                failure = tr("File is corrupted") + (problem.isEmpty() ? QString() : "\n" + problem);
        }
    }

    loaderDialog->DisplayNextStepInformation();
    ProcessEvents();
    ResumeStream(stopped);
    ProcessEvents();
    CloseProgress();
    // Told once the workflow is over, so that no progress stands behind the message.
    if (!failure.isEmpty())
        ShowMessage(tr("Error"), failure);
}

void MainWindow::GoToPixel(int x, int y)
{
    ui.graphicsView->GoToPixel(QPointF(x, y));
}
