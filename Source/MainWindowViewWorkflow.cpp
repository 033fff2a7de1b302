#include "MainWindow.h"

#include "AboutDialog.h"
#include "BottomPanel.h"
#include "CustomLabelView.h"
#include "LoaderDialog.h"
#include "OnboardDialog.h"
#include "OverviewPanel.h"
#include "RightPanel.h"
#include "ScreenArea.h"
#include "Tarvello.h"
#include "TreeModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QTranslator>

#include <algorithm>

// The image view, the overview, the mouse tools, the window buttons and the About and tour dialogs.

namespace {

constexpr int edgeMargin = 15;
constexpr int overviewMinimumSize = 300;
constexpr int rightPanelWidth = 300;
constexpr int sizeGripSize = 15;

const QString activeLabelStyle = QStringLiteral("color:white; background:none;");
const QString inactiveLabelStyle = QStringLiteral("color: #dbdbdb; background:none;");

} // namespace

QRect MainWindow::ImageArea() const
{
    return QRect(ui.graphicsView->mapTo(this, QPoint(0, 0)), ui.graphicsView->size());
}

bool MainWindow::PlaceOverview(const QSize& size)
{
    overviewPanel->SetImageArea(ImageArea());
    overviewPanel->SetAdditionalWidth(isRightPanelHidden() ? 0 : rightPanelWidth);
    return overviewPanel->PlaceInImageArea(size);
}

void MainWindow::ShowOverviewIfItFits(bool fits)
{
    // Where the image area is too small the overview would cover the panels beside it.
    if (bottomPanel->ui.overviewButton->isChecked())
        overviewPanel->setVisible(fits);
}

void MainWindow::FollowImageArea()
{
    // A camera start forgets the placement; an overview still shown from the camera before is kept inside too.
    if (!overviewPlaced && overviewPanel->isHidden())
        return;
    ShowOverviewIfItFits(PlaceOverview(overviewPanel->GetChosenSize()));
}

void MainWindow::SetProperSizes()
{
    const QPoint maximum = overviewPanel->GetMaximumSizes();
    ShowOverviewIfItFits(PlaceOverview(QSize(maximum.x(), maximum.y())));
    PlaceBottomPanel();
    ChangeWindowOverlay();
}

void MainWindow::PlaceBottomPanel()
{
    // Centred on the window while that keeps it over the image: it must never cover a panel beside the view.
    const int viewLeft = ui.graphicsView->mapTo(this, QPoint(0, 0)).x();
    const int centred = width() / 2 - bottomPanel->width() / 2;
    const int x = std::max(viewLeft, std::min(centred, viewLeft + ui.graphicsView->width() - bottomPanel->width()));
    bottomPanel->setGeometry(x, height() - bottomPanel->height() - edgeMargin, bottomPanel->width(),
                             bottomPanel->height());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Opening or closing a side panel moves the image view without resizing the window, after the panel's own
    // slot has run.
    if (watched == ui.graphicsView && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    {
        PlaceBottomPanel();
        FollowImageArea();
    }
    if (watched == ui.centralWidget && event->type() == QEvent::LayoutRequest)
        FitToScreen();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::FitToScreen()
{
    // The word-wrapped camera name lets Qt drop the window's minimum height below what the open panels
    // need, so the window takes its content's minimum itself whenever a panel opens or closes; never more
    // than its screen holds, where the panels scroll and the image shrinks instead.
    const QRect area = ScreenArea::AvailableTo(this);
    const QSize before = size();
    KeepLeftPanelsWhole(area);
    const QSize content = ui.centralWidget->minimumSizeHint();
    setMinimumSize(area.isEmpty() ? content : content.boundedTo(area.size()));
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // A window that grew keeps all of it on the screen; one the operator moved is left where he put it.
    if (size() != before || width() > area.width() || height() > area.height())
        setGeometry(ScreenArea::Fit(geometry(), area));
}

void MainWindow::KeepLeftPanelsWhole(const QRect& area)
{
    // The settings and camera list panels keep the widths they are made for while the screen has room for
    // them; on a smaller screen they give way down to what their texts need.
    QWidget* left = ui.widget_2;
    const int compact = left->minimumSizeHint().width();
    const int whole = std::max(compact, left->sizeHint().width());
    const int held = std::max(compact, left->minimumWidth());
    const int windowWhenWhole = ui.centralWidget->minimumSizeHint().width() - held + whole;
    left->setMinimumWidth(area.isEmpty() || windowWhenWhole <= area.width() ? whole : 0);
}

void MainWindow::ChangeWindowOverlay()
{
    // A layer inside the window, not a window of its own: without a compositor the desktop ignores a
    // window's opacity and would show a solid white sheet. Half-white paint dims the same way everywhere.
    overlay.setAttribute(Qt::WA_StyledBackground);
    overlay.setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,50%);"));
    overlay.setGeometry(rect());
    overlay.raise();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // Qt may resize the window while the constructor still builds it.
    if (!sizeGrip)
    {
        QMainWindow::resizeEvent(event);
        return;
    }
    SetProperSizes();
    ui.graphicsView->ScaleRectToSmallImg();
    sizeGrip->setGeometry(width() - sizeGripSize, height() - sizeGripSize, sizeGripSize, sizeGripSize);
    QMainWindow::resizeEvent(event);
    AutomaticOverviewViewer();
}

void MainWindow::SetMaximumOverviewSizes(const QPoint& size)
{
    // A camera without size features reports 0 (or garbage); nothing here may divide by it.
    const int width = std::max(0, size.x());
    const int height = std::max(0, size.y());
    // The smallest divider that brings the width to the size limit: width / d <= limit.
    const int divider = std::max(Tarvello::minimumOverviewDivider, width / (Tarvello::maximumOverviewSize + 1) + 1);

    overviewPanel->SetMinimumSizes(overviewMinimumSize, overviewMinimumSize);
    overviewPanel->SetMaximumSizes(width / divider, height / divider);
    overviewPanel->SetImageRatio(width, height);
    labelView->UpdateScreenSizes(width, height);
}

void MainWindow::UpdateOverview(const QImage& miniature)
{
    ui.graphicsView->ScaleRectToSmallImg();
    const QRectF visible = ui.graphicsView->GetRectToOverview();
    labelView->ChangeRect(static_cast<float>(visible.x()), static_cast<float>(visible.y()),
                          static_cast<float>(visible.width()), static_cast<float>(visible.height()));
    labelView->UpdatePixelList(treeModel->getDefectList());
    labelView->SetPixmap(pixmapItem->pixmap(), miniature);
}

void MainWindow::UpdateOverviewFromMoving()
{
    imageBuffer.Lock();
    UpdateOverview();
    imageBuffer.Unlock();
}

void MainWindow::SetNewRectPosition(int x, int y)
{
    ui.graphicsView->UpdateSceneRectFromMinimap(x, y);
}

void MainWindow::UpdateScaleButton(double scale)
{
    bottomPanel->ui.scaleButton->setText(QStringLiteral(" %1 %").arg(static_cast<int>(100.0 * scale)));
    AutomaticOverviewViewer();
}

void MainWindow::AutomaticOverviewViewer()
{
    if (!automaticOverview)
        return;
    const double scale = ui.graphicsView->ReturnCurrentScale();
    const QRectF sceneRect = scene->sceneRect();
    const bool larger = sceneRect.width() * scale > ui.graphicsView->width() ||
                        sceneRect.height() * scale > ui.graphicsView->height();
    bottomPanel->ui.overviewButton->setChecked(larger);
}

void MainWindow::OnOverviewButtonClick()
{
    automaticOverview = !(automaticOverview && overviewPanel->isHidden());
}

void MainWindow::OnOverviewStateChanged(int state)
{
    if (state == Qt::Unchecked)
    {
        overviewPanel->hide();
        return;
    }
    if (state != Qt::Checked)
        return;

    const QPoint maximum = overviewPanel->GetMaximumSizes();
    const QSize size = overviewPlaced ? overviewPanel->GetChosenSize() : QSize(maximum.x(), maximum.y());
    overviewPlaced = true;
    overviewPanel->setVisible(PlaceOverview(size));
}

void MainWindow::OnZoomInButtonClick()
{
    ui.graphicsView->ZoomingIn();
}

void MainWindow::OnZoomOutButtonClick()
{
    ui.graphicsView->ZoomingOut();
}

void MainWindow::OnScaleButtonClick()
{
    ui.graphicsView->ResetView();
}

void MainWindow::OnOverlayCheckBoxStateChanged(int state)
{
    // A checked switch hides the marks.
    if (state == Qt::Checked)
        ui.graphicsView->ShowHideRects(Qt::Unchecked);
    else if (state == Qt::Unchecked)
        ui.graphicsView->ShowHideRects(Qt::Checked);
}

void MainWindow::SetMouseTool(int mode, int state)
{
    QAbstractButton* const buttons[] = {ui.mouseGrabButton, ui.mouseRectAddButton, ui.mouseRubber};
    QLabel* const labels[] = {ui.labelGrab, ui.labelSelect, ui.labelErase};

    if (state == Qt::Unchecked)
    {
        labels[mode]->setStyleSheet(inactiveLabelStyle);
        // The add and erase tools come back only while editing the list is allowed.
        buttons[mode]->setEnabled(mode == 0 || pixelEditingEnabled);
        return;
    }
    if (state != Qt::Checked)
        return;

    cursorMode = mode;
    ui.graphicsView->ChangeCurrentCursor(cursorMode);
    for (int other = 0; other < 3; ++other)
    {
        labels[other]->setStyleSheet(other == mode ? activeLabelStyle : inactiveLabelStyle);
        if (other != mode)
            buttons[other]->setChecked(false);
    }
    // The active tool cannot be unchecked; choosing another tool releases it.
    buttons[mode]->setEnabled(false);
}

void MainWindow::OnMouseGrabButtonClick(int state)
{
    SetMouseTool(0, state);
}

void MainWindow::OnRectAddButtonClick(int state)
{
    SetMouseTool(1, state);
}

void MainWindow::OnMouseRubberButtonClick(int state)
{
    SetMouseTool(2, state);
}

void MainWindow::ShortcutGrabCursor()
{
    // While the window is busy its tools are locked, for keys as for the mouse.
    if (ProgressShown())
        return;
    ui.mouseGrabButton->setChecked(true);
}

void MainWindow::ShortcutSelectionCursor()
{
    if (pixelEditingEnabled && !ProgressShown())
        ui.mouseRectAddButton->setChecked(true);
}

void MainWindow::ShortcutRubberCursor()
{
    if (pixelEditingEnabled && !ProgressShown())
        ui.mouseRubber->setChecked(true);
}

void MainWindow::EnableSelectEraseButtons(bool value)
{
    pixelEditingEnabled = value;
    if (!value && cursorMode != 0)
    {
        // A list that may not be edited leaves no add or erase tool active, checked or not.
        if (ui.mouseRectAddButton->isChecked() || ui.mouseRubber->isChecked())
            ui.mouseGrabButton->setChecked(true);
        cursorMode = 0;
        ui.graphicsView->ChangeCurrentCursor(cursorMode);
    }
    // The busy state re-enables the tools itself when it ends.
    const bool busy = ProgressShown();
    ui.mouseRectAddButton->setEnabled(value && !busy && !ui.mouseRectAddButton->isChecked());
    ui.mouseRubber->setEnabled(value && !busy && !ui.mouseRubber->isChecked());
}

void MainWindow::OnCloseWindowButtonClick()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing overwrites nothing: the entries are simply gone.
    if (MayDiscardDefectList(tr("Are you sure? \nThe unsaved entries of the pixel list will be lost.")))
        event->accept();
    else
        event->ignore();
}

void MainWindow::OnMinimizeButtonClick()
{
    setWindowState(Qt::WindowMinimized | Qt::WindowActive);
}

void MainWindow::OnMaximizeButtonClick()
{
    if (windowState() == Qt::WindowMaximized)
        setWindowState(Qt::WindowNoState);
    else
        setWindowState(Qt::WindowMaximized);
}

void MainWindow::OnAboutButtonClick()
{
    if (tour && tour->isVisible())
        ui.supportButton->setChecked(false);
    ChangeWindowOverlay();
    overlay.show();
    AboutDialog::executeDialog(QString::fromStdString(Tarvello::VersionString), sdkVersion);
    overlay.hide();
}

void MainWindow::OnAboutQtButtonClick()
{
    QMessageBox::aboutQt(nullptr, QString());
}

void MainWindow::OnSupportButtonClick(int state)
{
    if (state == Qt::Checked)
        OnboardDialog::executeDialog(Tour(), x(), y(), width(), height());
    else if (state == Qt::Unchecked && tour)
        tour->close();
}

OnboardDialog* MainWindow::Tour()
{
    if (!tour)
    {
        tour = new OnboardDialog(this);
        connect(tour, SIGNAL(CloseDialog(bool)), ui.supportButton, SLOT(setChecked(bool)));
    }
    return tour;
}

void MainWindow::OnLanguageBoxItemChanged()
{
    const QString language = ui.languageBox->currentText();
    if (language == QLatin1String("Deutsch"))
        QApplication::installTranslator(translator);
    else if (language == QLatin1String("English"))
        QApplication::removeTranslator(translator);
}

bool MainWindow::isRightPanelHidden()
{
    return rightPanel->isHidden();
}

void MainWindow::UnlockClearButtonSlot()
{
    FormWidget<QWidget>(rightPanel, "clearListButton")->setEnabled(true);
}
