#include "MainWindow.h"

// Preparing the camera for the automatic detection and feeding its dialog with fresh frames.

void MainWindow::OnAutomaticDetectionButtonClick()
{
}

void MainWindow::PassAutoDetectorSettingsSlot(double, double)
{
}

void MainWindow::CheckIfExposureWasSet()
{
}

void MainWindow::CloseAutomaticDetectionDialog()
{
}
