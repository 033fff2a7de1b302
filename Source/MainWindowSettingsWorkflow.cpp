#include "MainWindow.h"

// The settings panel's requests: read-out, restore, pixel format, automatic modes and debayering.

void MainWindow::OnCameraOptionsButtonClick(int)
{
}

void MainWindow::SetCameraSettings()
{
}

void MainWindow::PassRestoringSettings()
{
}

void MainWindow::PassNewPixelFormat(QString)
{
}

void MainWindow::SetAutoExposureButtons(int)
{
}

void MainWindow::SetAutoGainButtons(int)
{
}

void MainWindow::OnExposureAutoOffClick()
{
}

void MainWindow::OnExposureAutoOnceClick()
{
}

void MainWindow::OnExposureAutoContinuousClick()
{
}

void MainWindow::OnGainAutoOffClick()
{
}

void MainWindow::OnGainAutoOnceClick()
{
}

void MainWindow::OnGainAutoContinuousClick()
{
}

void MainWindow::OnDebayeringOnOffStateChanged()
{
}

void MainWindow::DebayeringDefaultState()
{
}
