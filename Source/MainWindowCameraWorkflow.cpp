#include "MainWindow.h"

// Camera selection, the live image, the busy state, play and pause, and camera events.

void MainWindow::SetCameraIndex(int, QString)
{
}

void MainWindow::StartThreadImage()
{
}

void MainWindow::SetImageFromCamera()
{
}

void MainWindow::SetErrorMessage(QString)
{
}

void MainWindow::UpdateOptionList()
{
}

void MainWindow::CloseLoaderDialogIfCameraBusy()
{
}

void MainWindow::CheckIfRightPanelCanBeOpened()
{
}

void MainWindow::ApplicationLoaderShow()
{
}

void MainWindow::ApplicationLoaderClose()
{
}

void MainWindow::OnPlayPauseButtonClick()
{
}

void MainWindow::CheckIfStreaming()
{
}

void MainWindow::ShortcutPlayPause()
{
}

void MainWindow::PlayPauseShortcutController()
{
}

void MainWindow::PlayPauseStateChanged(bool)
{
}

void MainWindow::OnCameraDisconnected()
{
}

void MainWindow::OnTemperatureStatusUnstable(const QString&)
{
}

void MainWindow::OnRefreshCameraListButtonClick()
{
}

void MainWindow::OnCameraListButtonClick(int)
{
}
