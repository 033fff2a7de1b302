#include "MainWindow.h"

#include "AsynchronousCameraController.h"
#include "AutomaticDetectorDialog.h"
#include "BottomPanel.h"
#include "CameraOptionPanel.h"
#include "CamerasInfoWriterReader.h"
#include "CustomLabelView.h"
#include "CustomListView.h"
#include "KeyEnterReceiver.h"
#include "LabelElider.h"
#include "LeftPanel.h"
#include "LoaderDialog.h"
#include "OnboardDialog.h"
#include "OverviewPanel.h"
#include "RightPanel.h"
#include "Tarvello.h"
#include "TransportLayerFilter.h"
#include "ToolTipFitter.h"
#include "TreeModel.h"
#include "WelcomeDialog.h"

#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"

#include <LmrApi/LmrApi.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QThread>
#include <QTranslator>
#include <QTreeView>
#include <QWindow>

namespace {

constexpr int streamCheckIntervalMs = 1000;
constexpr int bottomPanelMargin = 15;
constexpr int sizeGripSize = 15;
constexpr int exposeWaitLimitMs = 1000;
constexpr int exposeWaitPassMs = 10;

} // namespace

MainWindow::MainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), cameraOpened(false), overviewPlaced(false), firstFrameShown(false),
      correctionSetsRead(false), cameraSettingsRead(false), dpcSupported(false), playPauseKeyLatched(false),
      workerThreadCreated(false), automaticOverview(false), tutorialFinished(false),
      automaticDetectionEnabled(true), pixelEditingEnabled(true), treeModel(nullptr), cameraIndex(-1),
      imageWidth(0), imageHeight(0), shownFrameCount(0), cursorMode(0), workerThread(nullptr), scene(nullptr),
      pixmapItem(nullptr), ui(), keyReceiver(nullptr), leftPanel(nullptr), controller(nullptr),
      optionPanel(nullptr), overviewPanel(nullptr), rightPanel(nullptr), labelView(nullptr),
      cameraListView(nullptr), bottomPanel(nullptr), loaderDialog(nullptr), sizeGrip(nullptr),
      translator(nullptr), tour(nullptr), detectionDialog(nullptr), temperatureWarningShown(false)
{
    // Loaded but not installed: the interface stays English unless the language box installs it.
    translator = new QTranslator();
    translator->load(QStringLiteral(":/translations/translations/german.qm"));

    // A face that does not register leaves the default font; the window still works.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/fonts/OpenSans-Bold.ttf"));
    QApplication::setFont(QFont(QStringLiteral("Open Sans")));

    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    ui.setupUi(this);
    setMouseTracking(true);
    QApplication::instance()->installEventFilter(new ToolTipFitter(this));

    treeModel = new TreeModel(this);
    ConnectTreeModel();

    keyReceiver = new KeyEnterReceiver();
    scene = new QGraphicsScene(this);
    pixmapItem = new QGraphicsPixmapItem();
    // The panels are made in the widgets that hold them: a move to another parent under the window's style
    // sheet would polish each of their widgets again, which is most of the start-up's work.
    cameraListView = new CustomListView(this);
    leftPanel = new LeftPanel(ui.leftGridLayout_2->parentWidget(), cameraListView);
    optionPanel = new CameraOptionPanel(ui.leftGridLayout->parentWidget());
    labelView = new CustomLabelView(this, 0, 0);
    overviewPanel = new OverviewPanel(this, labelView);

    QTreeView* treeView = new QTreeView(this);
    treeView->setModel(treeModel);
    treeView->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar::handle:vertical { min-height: 15px; }"));
    ui.gridLayout_4->addWidget(treeView);
    treeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeView->header()->hide();
    ConnectTreeView(treeView);
    rightPanel = new RightPanel(ui.rightGridLayout->parentWidget(), treeView);

    // Reads the camera-support cache, starts the SDK and fills the camera list before it returns.
    controller = new AsynchronousCameraController(cameraListView, cameraIndex, cameraId, true, imageBuffer);
    bottomPanel = new BottomPanel(this);
    loaderDialog = new LoaderDialog(this, tr("Loading"));

    ui.leftGridLayout->addWidget(optionPanel);
    ui.leftGridLayout_2->setAlignment(Qt::AlignTop);
    ui.leftGridLayout_2->addWidget(leftPanel);
    ui.rightGridLayout->addWidget(rightPanel);
    setWindowIcon(QIcon(QStringLiteral(":/icons/resources/logo-taskbar.png")));
    sdkVersion = controller->GetVersion();
    installEventFilter(keyReceiver);

    optionPanel->hide();
    overviewPanel->hide();
    rightPanel->hide();
    // The title bar keeps its spacing without the hidden language box.
    ui.spaceLabel->setMinimumWidth(ui.spaceLabel->width() + ui.languageBox->width());
    ui.languageBox->hide();

    ui.graphicsView->setScene(scene);
    scene->addItem(pixmapItem);

    ConnectWidgets();
    streamCheckTimer.start(streamCheckIntervalMs);
    SetStrings();

    ui.cameraOptionsButton->setEnabled(false);
    ui.pixelListButton->setEnabled(false);
    ui.importButton->setEnabled(false);

    bottomPanel->setGeometry(width() / 2 - bottomPanel->width() / 2,
                             height() - bottomPanel->height() - bottomPanelMargin, bottomPanel->width(),
                             bottomPanel->height());
    ui.graphicsView->installEventFilter(this);
    ui.centralWidget->installEventFilter(this);
    sizeGrip = new QSizeGrip(this);
    sizeGrip->setStyleSheet(QStringLiteral("background-color:none;"));
    sizeGrip->setGeometry(width() - sizeGripSize, height() - sizeGripSize, sizeGripSize, sizeGripSize);

    // A child of the window, outside its layout: the main window's layout takes no plain widgets. It moves
    // with the window wherever the desktop places it.
    overlay.setParent(this);
    overlay.hide();

    LabelElider::Show(ui.cameraNameLabel, QString());
    FitToScreen();

    ui.cameraListButton->setChecked(true);
    CamerasInfoWriterReader::GetConfigInfo(tutorialFinished, automaticDetectionEnabled);
    FormWidget<QPushButton>(rightPanel, "automaticDetectionButton")->hide();

    ReportFailedCameraSystemStart();
}

MainWindow::~MainWindow()
{
    // No queued call may reach the controller once it is gone: the thread is finished first.
    if (workerThread)
    {
        // quit() only asks the event loop to end; wait() blocks until a controller call still
        // running there has returned.
        workerThread->quit();
        workerThread->wait();
    }
    // With its thread finished, the controller may be deleted from this one. The same wait
    // protects the thread object below, as deleting a running QThread aborts the program.
    delete controller;
    delete translator;
    delete workerThread;
    delete labelView;
    delete keyReceiver;
    delete sizeGrip;
    CamerasInfoWriterReader::SetConfigInfo(tutorialFinished, automaticDetectionEnabled);
}

void MainWindow::WelcomingDialog()
{
    if (tutorialFinished)
        return;

    PaintBeforeWelcome();
    ChangeWindowOverlay();
    overlay.show();
    if (WelcomeDialog::ExecuteDialog(window()->x(), window()->y(), window()))
        ui.supportButton->setChecked(true);
    overlay.hide();
    // Set whatever the answer was; the destructor stores it, so the welcome does not come back at
    // the next start.
    tutorialFinished = true;
}

void MainWindow::PaintBeforeWelcome()
{
    // Building the welcome takes a while and its modal loop paints only after that: until then the freshly
    // mapped window would show blank. The wait for the window system is bounded by a missing window manager.
    QWindow* handle = windowHandle();
    // windowHandle() is null until the native window exists, and a hidden window would use up the
    // whole wait without being exposed.
    if (!isVisible() || !handle)
        return;
    QElapsedTimer waited;
    waited.start();
    // Ends at the first expose or after about 1000 ms. Clicks and keys stay queued meanwhile, so
    // none of them acts on the window during the wait.
    while (!handle->isExposed() && waited.elapsed() < exposeWaitLimitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, exposeWaitPassMs);
    // repaint() draws at once; update() would only queue a paint that has to wait behind the
    // building of the welcome.
    repaint();
}

void MainWindow::ReportFailedCameraSystemStart()
{
    // The controller goes on without cameras when the SDK does not start; the operator learns why here.
    LmrApi::TransportLayerPtrVector transportLayers;
    const LmrErrorType result = LmrApi::LmrSystem::GetInstance().GetTransportLayers(transportLayers);
    if (result == LmrErrorSuccess)
        return;
    ShowMessage(tr("Camera info"), tr("The camera system could not be started (error code %1). No camera can be "
                                      "used until the application is restarted.")
                                       .arg(static_cast<int>(result)));
}
