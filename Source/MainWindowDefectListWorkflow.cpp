#include "MainWindow.h"

// Editing the defect list: by dialog, by mouse, erase, clear, copy and paste, and the XML files.

void MainWindow::ShowDialog()
{
}

void MainWindow::SetPressedPoint(QPointF&, int, int, int)
{
}

void MainWindow::PassDeletingPoint(QPointF)
{
}

void MainWindow::DeleteAllPixelsSlot()
{
}

void MainWindow::OnCopyPixelListButtonClicked()
{
}

void MainWindow::OnPastePixelListButtonClicked()
{
}

void MainWindow::SaveXmlFile()
{
}

void MainWindow::LoadXmlFile()
{
}

void MainWindow::GoToPixel(int, int)
{
}

void MainWindow::EditDefectEntry(int, int, int, int, int)
{
}
