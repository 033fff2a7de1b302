#include "MainWindow.h"

#include "RightPanel.h"

// The image view, the overview, the mouse tools, the window buttons and the About and tour dialogs.

void MainWindow::SetProperSizes()
{
}

void MainWindow::ChangeWindowOverlay()
{
}

void MainWindow::SetMaximumOverviewSizes(const QPoint&)
{
}

void MainWindow::UpdateOverview()
{
}

void MainWindow::UpdateOverviewFromMoving()
{
}

void MainWindow::SetNewRectPosition(int, int)
{
}

void MainWindow::UpdateScaleButton(double)
{
}

void MainWindow::AutomaticOverviewViewer()
{
}

void MainWindow::OnOverviewButtonClick()
{
}

void MainWindow::OnOverviewStateChanged(int)
{
}

void MainWindow::OnZoomInButtonClick()
{
}

void MainWindow::OnZoomOutButtonClick()
{
}

void MainWindow::OnScaleButtonClick()
{
}

void MainWindow::OnOverlayCheckBoxStateChanged(int)
{
}

void MainWindow::OnMouseGrabButtonClick(int)
{
}

void MainWindow::OnRectAddButtonClick(int)
{
}

void MainWindow::OnMouseRubberButtonClick(int)
{
}

void MainWindow::ShortcutGrabCursor()
{
}

void MainWindow::ShortcutSelectionCursor()
{
}

void MainWindow::ShortcutRubberCursor()
{
}

void MainWindow::EnableSelectEraseButtons(bool)
{
}

void MainWindow::OnCloseWindowButtonClick()
{
}

void MainWindow::OnMinimizeButtonClick()
{
}

void MainWindow::OnMaximizeButtonClick()
{
}

void MainWindow::OnAboutButtonClick()
{
}

void MainWindow::OnAboutQtButtonClick()
{
}

void MainWindow::OnSupportButtonClick(int)
{
}

void MainWindow::OnLanguageBoxItemChanged()
{
}

bool MainWindow::isRightPanelHidden()
{
    return rightPanel->isHidden();
}

void MainWindow::UnlockClearButtonSlot()
{
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}
