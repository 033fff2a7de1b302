#include "MainWindow.h"

// The correction-set panel's requests: listing, reading, uploading, switching, restoring and the default set.

void MainWindow::UploadListToTheCamera()
{
}

void MainWindow::PassReadingDefectSignal(QString)
{
}

void MainWindow::OnRightPanelButtonClick(int)
{
}

void MainWindow::SetCorrectionSet()
{
}

void MainWindow::PassChangingStateSignal(QString)
{
}

void MainWindow::PassRestoringCorrectionSet()
{
}

void MainWindow::SetDefaultCorrectionSetSlot(const std::string&)
{
}
