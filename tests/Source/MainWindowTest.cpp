/*
 * Drives the main window against the virtual camera SDK and checks its look, its connections, its
 * dialogs, the files it leaves behind and the order of its SDK calls at shutdown. Most tests get
 * the window from the fixture through MakeWindow or ShowWindow and reach its parts through access,
 * while the last one sets up the bare form alone. Stored settings and injected faults have to be
 * in place before the window is made. A ModalDialogHelper has to be armed before the call that
 * opens its dialog. Tests of the exit destroy the window with window.reset() and then read the
 * settings file, the cache or the SDK call log.
 */
#include "MainWindowTestSupport.h"

#include "Source/ButtonWithShadow.h"
#include "Source/CheckBoxWithShadow.h"

#include <QImage>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <cstdlib>

namespace {

using MainWindowTestSupport::connectWarnings;

// QObject::receivers is protected; a pointer to the inherited member reaches it on any object.
struct ReceiverAccess : QObject
{
    using QObject::receivers;
};

// Adds up connections rather than distinct objects: two slots of one receiver on the same signal
// count as two.
int ReceiverCount(const QObject* sender)
{
    // The using declaration changes the access but not the type, so this is a pointer to a member
    // of QObject and applies to a sender of another class.
    int (QObject::*receivers)(const char*) const = &ReceiverAccess::receivers;
    const QMetaObject* meta = sender->metaObject();
    int count = 0;
    // Starting at 0 instead of methodOffset() takes in the signals of the base classes, such as
    // destroyed.
    for (int i = 0; i < meta->methodCount(); ++i)
    {
        const QMetaMethod method = meta->method(i);
        // A signal with a default argument also appears once without it, sharing one list of receivers.
        if (method.methodType() != QMetaMethod::Signal || (method.attributes() & QMetaMethod::Cloned))
            continue;
        // receivers() expects the string that the SIGNAL macro builds, which is the code digit
        // followed by the normalized signature, as in 2destroyed(QObject*).
        const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + method.methodSignature();
        count += (sender->*receivers)(signal.constData());
    }
    return count;
}

// Removes every connection from senders to receiver and answers how many there were.
int DisconnectAndCount(const std::vector<QObject*>& senders, QObject* receiver)
{
    int removed = 0;
    for (QObject* sender : senders)
    {
        // The difference of two counts leaves out connections to other objects: 5 before and 2
        // after add 3 to the sum.
        const int before = ReceiverCount(sender);
        // The two nulls match any signal and any slot, but only towards this receiver. A sender
        // that is listed twice adds 0 the second time, because its connections are already gone,
        // so overlapping lists do no harm.
        QObject::disconnect(sender, nullptr, receiver, nullptr);
        removed += before - ReceiverCount(sender);

    }
    return removed;
}

// Reduces the SDK log to the three calls whose order matters at shutdown and keeps them in log
// order, so that other calls between them do not disturb an exact comparison. Tests clear the log
// just before closing the window, which keeps earlier calls out.
std::vector<std::string> SdkCallsOfInterest()
{
    std::vector<std::string> calls;
    for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
        if (call.operation == "StopContinuousImageAcquisition" || call.operation == "Close" ||
            call.operation == "Shutdown")
            calls.push_back(call.operation);
    return calls;
}

} // namespace
class MainWindowTest : public MainWindowFixture
{
};


namespace {

// One expected row for a form widget, which is looked up by its object name through FormWidget.
struct WidgetState
{
    const char* name;
    // Compared with isVisible(), which also needs every ancestor shown, so the rows hold only once
    // the window itself is shown.
    bool visible;
    bool enabled;
    const char* text;  // nullptr: not checked
};

// QWidget has no text of its own, so the two kinds that carry one are tried in turn;
// QAbstractButton covers push buttons and check boxes alike. Another kind of widget gives a null
// string, which Qt treats as equal to an empty one.
QString TextOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return QString();
}

// The window's own form widget of that name; the panels inside hold widgets of the same names.
QWidget* FormWidget(Ui_MainWindowClass& ui, const char* name)
{
    // The two bars are searched to any depth and the first match wins. A name found nowhere ends
    // in nullptr, which the caller has to check.
    for (QWidget* part : {static_cast<QWidget*>(ui.customTopBar), ui.widget})
        if (QWidget* widget = part->findChild<QWidget*>(name))
            return widget;
    // A recursive search from the central widget would also enter the panels and could return one
    // of their widgets instead.
    return ui.centralWidget->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace

TEST_F(MainWindowTest, InitialStateAfterShowOnTheDefaultCameras)
{
    // The first flag marks the tutorial as finished, the second turns automatic detection on.
    WriteSettings(true, true);
    MainWindow& w = ShowWindow();
    SaveGrab("main-window-initial.png");

    // An empty string demands an empty text, while nullptr skips the text check. The language box
    // is the one row expected to be hidden.
    const std::vector<WidgetState> table = {
        {"cameraListButton", true, true, ""},
        {"importButton", true, false, ""},
        {"cameraOptionsButton", true, false, ""},
        {"supportButton", true, true, ""},
        {"mouseRectAddButton", true, true, ""},
        {"mouseGrabButton", true, true, ""},
        {"mouseRubber", true, true, ""},
        {"pixelListButton", true, false, ""},
        {"labelCameras", true, true, "Cameras"},
        {"labelImport", true, true, "Import"},
        {"labelOptions", true, true, "Settings"},
        {"labelSelect", true, true, "Select"},
        {"labelGrab", true, true, "Grab"},
        {"labelErase", true, true, "Erase"},
        {"labelPixelList", true, true, "Pixel list"},
        {"labelSupport", true, true, "Support"},
        {"aboutButton", true, true, "About"},
        {"aboutQtButton", true, true, "About Qt"},
        {"cameraNameLabel", true, true, ""},
        {"spaceLabel", true, true, ""},
        {"label_9", true, true, ""},
        {"minimizeButton", true, true, ""},
        {"maximizeButton", true, true, ""},
        {"exitButton", true, true, ""},
        {"languageBox", false, true, nullptr},
        {"graphicsView", true, true, nullptr},
    };
    for (const WidgetState& row : table)
    {
        // Names the row in a failure message, since the expectations below read the same for each
        // widget.
        SCOPED_TRACE(row.name);
        QWidget* widget = FormWidget(access->ui(), row.name);
        // Ends the test on a missing widget, because the next lines dereference the pointer.
        ASSERT_NE(nullptr, widget);
        EXPECT_EQ(row.visible, widget->isVisible());
        EXPECT_EQ(row.enabled, widget->isEnabled());
        if (row.text)
        {
            EXPECT_EQ(QString(row.text), TextOf(widget));
        }
    }

    Ui_MainWindowClass& ui = access->ui();
    EXPECT_TRUE(ui.cameraListButton->isChecked());
    for (QCheckBox* tool : {ui.mouseRectAddButton, ui.mouseGrabButton, ui.mouseRubber, ui.supportButton,
                            ui.cameraOptionsButton, ui.pixelListButton})
        EXPECT_FALSE(tool->isChecked()) << tool->objectName().toStdString();
    EXPECT_EQ(QString("<b>Import</b> <br/> <span style='color:gray;'>Load pixel list from an .xml file </span>"),
              ui.importButton->toolTip());
    EXPECT_EQ(QString("<b>Pixel List</b> <br/> <span style='color:gray;'>View pixel list</span>"),
              ui.pixelListButton->toolTip());

    // Panels: the camera list shown, the others hidden, the automatic detection button hidden.
    EXPECT_TRUE(access->leftPanel()->isVisible());
    EXPECT_FALSE(access->optionPanel()->isVisible());
    EXPECT_FALSE(access->overviewPanel()->isVisible());
    EXPECT_FALSE(access->rightPanel()->isVisible());
    // The right panel is hidden, so isVisible() would be false for any child of it. isHidden()
    // tells that the button itself was hidden and will stay so when the panel opens.
    EXPECT_TRUE(access->rightPanel()->findChild<QWidget*>("automaticDetectionButton")->isHidden());
    EXPECT_FALSE(access->overlay().isVisible());
    EXPECT_EQ(&w, access->overlay().parentWidget());
    EXPECT_FALSE(access->tour()->isVisible());

    // The window: frameless, the form's size, the bottom bar centred 15 pixels above the bottom edge.
    EXPECT_EQ(QString("Tarvello"), w.windowTitle());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(QSize(1254, 766), w.size());
    EXPECT_FALSE(w.windowIcon().isNull());
    const QRect bar = access->bottomPanel()->geometry();
    // Both halves are integer divisions, rounded down separately: a bar 301 pixels wide would
    // start at 627 - 150 = 477.
    EXPECT_EQ(1254 / 2 - bar.width() / 2, bar.x());
    EXPECT_EQ(766 - bar.height() - 15, bar.y());
    // The grip fills the bottom right corner, with its top left at (1239, 751).
    EXPECT_EQ(QRect(1254 - 15, 766 - 15, 15, 15), access->sizeGrip()->geometry());
    EXPECT_EQ(QString("Open Sans"), QApplication::font().family());

    // No camera chosen yet; the default set lists every camera on the maker's transport layers.
    EXPECT_EQ(-1, access->cameraIndex());
    EXPECT_FALSE(access->cameraOpened());
    EXPECT_FALSE(access->dpcSupported());
    EXPECT_FALSE(access->automaticOverview());
    EXPECT_EQ(0, access->shownFrameCount());
    EXPECT_EQ(0, access->cursorMode());
    EXPECT_EQ(nullptr, access->workerThread());
    EXPECT_EQ(6, access->cameraListView()->model()->rowCount());
    EXPECT_FALSE(access->sdkVersion().isEmpty());

    // Only the play/pause check runs; the three others wait for their workflows.
    EXPECT_TRUE(access->streamCheckTimer().isActive());
    EXPECT_EQ(1000, access->streamCheckTimer().interval());
    for (QTimer* timer : access->timers())
        EXPECT_FALSE(timer->isSingleShot());
    for (QTimer* timer : {access->timers()[1], access->timers()[2], access->timers()[3]})
        EXPECT_FALSE(timer->isActive());

    // The German translation is loaded but not installed.
    EXPECT_FALSE(access->translator()->isEmpty());
    // translate() returns its source text while no installed translator knows it, so English here
    // shows that loading the German file has not switched the language.
    EXPECT_EQ(QString("Cameras"), QCoreApplication::translate("MainWindow", "Cameras"));
}

// Renders the window into an image and compares single pixels, which tests the style sheet as
// painted rather than as written. For the disabled tools the limit follows from #7d8185, whose
// lightness is (125 + 133) / 2 = 129: each of them must stay below 99.
TEST_F(MainWindowTest, TheFormShowsItsDarkStyle)
{
    WriteSettings(true, true);
    MainWindow& w = ShowWindow();
    Ui_MainWindowClass& ui = access->ui();
    const QImage image = w.grab().toImage();
    // A point inside the widget, clear of its centred picture.
    const auto colourAt = [&](QWidget* widget) {
        // mapTo() answers in logical pixels and pixelColor() reads image pixels, so the two agree
        // at a device pixel ratio of 1.
        return image.pixelColor(widget->mapTo(&w, QPoint(4, widget->height() / 2)));
    };

    EXPECT_EQ(QColor("#39393b"), colourAt(ui.cameraNameLabel));
    EXPECT_EQ(QColor("#a4a8ac"), colourAt(ui.cameraListButton));  // checked
    EXPECT_EQ(QColor("#7d8185"), colourAt(ui.mouseGrabButton));
    EXPECT_EQ(QColor("#7d8185"), colourAt(ui.supportButton));
    EXPECT_EQ(QColor(19, 20, 21), colourAt(ui.graphicsView));
    // Disabled tools are faded towards the tool bar behind them.
    for (QWidget* tool : {static_cast<QWidget*>(ui.importButton), static_cast<QWidget*>(ui.pixelListButton),
                          static_cast<QWidget*>(ui.cameraOptionsButton)})
        EXPECT_LT(colourAt(tool).lightness(), QColor("#7d8185").lightness() - 30) << tool->objectName().toStdString();
}

TEST_F(MainWindowTest, SharedConstants)
{
    // A new version number has to be entered here as well.
    EXPECT_EQ("2.2.0.259137b", Tarvello::VersionString);
    EXPECT_EQ("[No Set]", Tarvello::NoSetName);
    EXPECT_EQ(QString("[Empty Set]"), EMPTY_SET_NAME);
    EXPECT_EQ(QString("None"), ACTIVE_SET_NONE_TEXT);
    EXPECT_EQ(40, Tarvello::tresholdDefault);
    EXPECT_EQ(-1, Tarvello::outOfScope);
    // The expected signs are spelt as UTF-8 bytes, so the comparison does not depend on the
    // encoding the compiler assumes for this source.
    EXPECT_EQ("\xC2\xB0", QRV::DPC::QuorralPro::DEGREESIGN);
    EXPECT_EQ("\xC2\xB5", QRV::DPC::QuorralPro::MICROSIGN);
}

// Counts the connections by taking them apart, pair by pair. The window no longer reacts
// afterwards, so the test must not go on using it.
TEST_F(MainWindowTest, MakesAllItsConnectionsWithoutAWarning)
{
    MainWindow& w = MakeWindow();

    // findChildren() finds only objects parented below the window. The controller, the key
    // receiver and the timers are therefore listed by hand, and one that turns up twice is still
    // counted once.
    std::vector<QObject*> senders = {&w, access->controller(), access->keyReceiver()};
    for (QObject* child : w.findChildren<QObject*>())
        senders.push_back(child);
    for (QTimer* timer : access->timers())
        senders.push_back(timer);

    // The window's own slots, then the few connections between its members.
    int connections = DisconnectAndCount(senders, &w);
    connections += DisconnectAndCount({access->treeModel()}, access->ui().graphicsView);
    connections += DisconnectAndCount({access->treeModel()}, access->rightPanel());
    connections += DisconnectAndCount({w.findChild<QTreeView*>(), access->rightPanel()}, access->treeModel());
    connections += DisconnectAndCount({access->optionPanel()}, access->controller());
    connections += DisconnectAndCount({access->controller()}, access->optionPanel());
    connections += DisconnectAndCount({access->tour()}, access->ui().supportButton);

    // The sum is exact in both directions: a connection lost or made twice changes it, and one
    // added to the window on purpose has to be added here too.
    EXPECT_EQ(80, connections);
    EXPECT_TRUE(connectWarnings.isEmpty()) << connectWarnings.join('\n').toStdString();
}

// Proves the tool that the test before relies on. A misspelt slot name in a SLOT string compiles
// and shows only as a warning at run time, so an empty list means something only if the handler
// really collects such warnings.
TEST_F(MainWindowTest, TheWarningHandlerCatchesAMisspeltConnection)
{
    QObject sender;
    QObject::connect(&sender, SIGNAL(destroyed()), &sender, SLOT(NoSuchSlot()));
    EXPECT_EQ(1, connectWarnings.size());
    // The list lives outside the test, so the warning provoked here is removed before another test
    // looks at it.
    connectWarnings.clear();
}

// A window manager places a new window only after it was shown, while the welcome may already be open.
TEST_F(MainWindowTest, WelcomeAndOverlayStayOverTheWindowWhereverTheDesktopPlacesIt)
{
    ModalDialogHelper dialogs;
    QPoint welcomeAt;
    QRect overlayAt;
    bool overlayShown = false;
    // The callback runs while the welcome is still open and copies what it sees into the locals
    // above, because the dialog is gone by the time they are compared.
    dialogs.clickButton("noThanksButton", [&](QWidget* dialog) {
        window->move(173, 117);
        // The move may take effect later than the call, so the position is awaited before anything
        // is measured.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->pos() == QPoint(173, 117); }));
        QCoreApplication::processEvents();
        welcomeAt = dialog->pos();
        overlayAt = access->overlay().geometry();
        overlayShown = access->overlay().isVisible();
    });
    ShowWindow().WelcomingDialog();
    // Without this stop, a welcome that never opened would leave the locals at their defaults and
    // produce misleading failures below.
    ASSERT_EQ(1, dialogs.handled());
    // 619 / 2 is 309 in integers, so the welcome is expected at x = 173 + 309 = 482, level with
    // the top edge of the window.
    EXPECT_EQ(welcomeAt, QPoint(173 + 619 / 2, 117));
    EXPECT_TRUE(overlayShown);
    // The overlay is a child of the window, so its geometry is relative to it and does not contain
    // the 173 and 117 of the move.
    EXPECT_EQ(overlayAt, QRect(0, 0, 1254, 766));
    EXPECT_FALSE(access->overlay().isVisible());
}

namespace {

// What the operator sees of the window while a dialog dims it, and whether some other window covers it:
// without a compositor the desktop draws every window opaque, whatever its opacity.
struct DimmedLook
{
    QImage picture;
    // One entry for each visible top-level window that overlaps the main window, the dialog
    // excepted; an empty list means nothing covers it.
    QStringList coveringWindows;
};

// Has to be called while the dialog is open. grab() paints the window with its children and knows
// nothing of other top-level windows, so a separate window lying over it would not show in the
// picture and is looked for on its own.
DimmedLook LookAtDimmedWindow(MainWindow& window, QWidget* dialog)
{
    DimmedLook look{window.grab().toImage(), {}};
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && top != dialog && top->isVisible() && top->geometry().intersects(window.geometry()))
            look.coveringWindows << QString("%1 opacity %2").arg(top->metaObject()->className()).arg(top->windowOpacity());
    return look;
}

// Half white over the colour behind, as the dimming layer paints it.
QColor Dimmed(const QColor& behind)
{
    // The title bar colour #39393b, which is (57, 57, 59), becomes (156, 156, 157), and the view's
    // (19, 20, 21) becomes (137, 137, 138).
    return QColor((behind.red() + 255) / 2, (behind.green() + 255) / 2, (behind.blue() + 255) / 2);
}

// Both points are in window coordinates and should lie on plain background, clear of text and
// pictures, since one pixel decides each check.
void ExpectShowsThroughDimmed(const DimmedLook& look, const QPoint& titleBar, const QPoint& image)
{
    EXPECT_TRUE(look.coveringWindows.isEmpty()) << look.coveringWindows.join(", ").toStdString();
    // Allows 2 steps per channel, because blending while painting may round differently from the
    // integer division in Dimmed.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    const QColor bar = look.picture.pixelColor(titleBar);
    const QColor view = look.picture.pixelColor(image);
    EXPECT_TRUE(near(bar, Dimmed(QColor("#39393b")))) << bar.name().toStdString();
    EXPECT_TRUE(near(view, Dimmed(QColor(19, 20, 21)))) << view.name().toStdString();
}

} // namespace

// The welcome and About dim the window behind them; the window must show through, as the operator sees it
// on a desktop with or without a compositor.
TEST_F(MainWindowTest, TheWindowShowsThroughTheDimmingBehindWelcomeAndAbout)
{
    // No settings are written first, because WelcomingDialog opens nothing once the tutorial is
    // stored as finished.
    MainWindow& w = ShowWindow();
    Ui_MainWindowClass& ui = access->ui();
    const QPoint titleBar = ui.cameraNameLabel->mapTo(&w, QPoint(4, ui.cameraNameLabel->height() / 2));
    const QPoint image = ui.graphicsView->mapTo(&w, QPoint(20, 20));
    DimmedLook welcome;
    DimmedLook about;
    {
        // Each dialog gets a helper in a block of its own, so handled() counts that one dialog and
        // is expected to be 1 both times.
        ModalDialogHelper dialogs;
        dialogs.clickButton("noThanksButton", [&](QWidget* dialog) { welcome = LookAtDimmedWindow(w, dialog); });
        w.WelcomingDialog();
        ASSERT_EQ(1, dialogs.handled());
    }
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("exitButton", [&](QWidget* dialog) { about = LookAtDimmedWindow(w, dialog); });
        // The assertion on the next line needs About already answered, which is why the helper is
        // armed before the click.
        QTest::mouseClick(ui.aboutButton, Qt::LeftButton);
        ASSERT_EQ(1, dialogs.handled());
    }
    SCOPED_TRACE("welcome");
    ExpectShowsThroughDimmed(welcome, titleBar, image);
    SCOPED_TRACE("about");
    ExpectShowsThroughDimmed(about, titleBar, image);
    // Once the dialog is gone the window is as bright as before.
    EXPECT_EQ(w.grab().toImage().pixelColor(image), QColor(19, 20, 21));
}

// Plays two starts in the same working folder: the first finds no settings file, the second finds
// the one written when the first window was destroyed.
TEST_F(MainWindowTest, WelcomeComesOnceWithoutASettingsFileAndBothFilesAreWrittenAtExit)
{
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("noThanksButton");
        ShowWindow().WelcomingDialog();
        ASSERT_EQ(1, dialogs.handled());
        EXPECT_EQ(QString("WelcomeDialog"), dialogs.shown(0).className);
        EXPECT_FALSE(access->ui().supportButton->isChecked());
        EXPECT_FALSE(access->overlay().isVisible());
        EXPECT_TRUE(access->tutorialFinished());
    }
    // Asked again in the same run, the welcome stays away.
    bool dialogShown = false;
    // The timer fires inside the dialog's own event loop if the welcome does open, and closes it
    // there, so a fault fails the test instead of blocking it.
    QTimer::singleShot(0, [&dialogShown] {
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            dialogShown = true;
            modal->close();
        }
    });
    window->WelcomingDialog();
    // When no dialog opens, this wait gives the timer the chance to fire while dialogShown still
    // exists.
    QTest::qWait(20);
    EXPECT_FALSE(dialogShown);

    // Dismissing the welcome changes the state in memory only; the file appears when the window is
    // destroyed on the next line.
    EXPECT_FALSE(QFile::exists(workingFolder.filePath("Tarvello.ini")));
    window.reset();

    QSettings settings(workingFolder.filePath("Tarvello.ini"), QSettings::IniFormat);
    // Declining the tour counts as finishing the tutorial, too.
    EXPECT_TRUE(settings.value("info/TutorialFinished").toBool());
    // Nothing was stored beforehand, so this is the default: automatic detection is on.
    EXPECT_TRUE(settings.value("info/AutomaticDetection").toBool());

    QFile cache(workingFolder.filePath("Tarvello.cache"));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&cache));
    // The cache holds one Camera element for each of the six listed cameras.
    EXPECT_EQ(6, document.elementsByTagName("Camera").count());

    // The next start finds the file: no welcome, no overlay.
    MakeWindow().show();
    // The flag and the timer are set up anew, since the single shot above has already fired.
    dialogShown = false;
    QTimer::singleShot(0, [&dialogShown] {
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            dialogShown = true;
            modal->close();
        }
    });
    window->WelcomingDialog();
    QTest::qWait(20);
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(access->overlay().isVisible());
}

// The counterpart of noThanksButton, which leaves the support button unchecked. Either answer
// marks the tutorial as finished.
TEST_F(MainWindowTest, GetStartedChecksTheSupportButton)
{
    ModalDialogHelper dialogs;
    dialogs.clickButton("showAroundButton");
    ShowWindow().WelcomingDialog();
    ASSERT_EQ(1, dialogs.handled());
    EXPECT_TRUE(access->ui().supportButton->isChecked());
    EXPECT_TRUE(access->tutorialFinished());
}

TEST_F(MainWindowTest, SettingsFromTheFileAreKeptAndWrittenBack)
{
    // The two flags differ, so swapped keys would be noticed, and the false one also differs from
    // the default of true.
    WriteSettings(true, false);
    MakeWindow();
    EXPECT_TRUE(access->tutorialFinished());
    EXPECT_FALSE(access->automaticDetectionEnabled());
    window.reset();

    QSettings settings(workingFolder.filePath("Tarvello.ini"), QSettings::IniFormat);
    EXPECT_TRUE(settings.value("info/TutorialFinished").toBool());
    EXPECT_FALSE(settings.value("info/AutomaticDetection").toBool());
}

// The controller runs on the test's own thread here, so StartStopAcquisition has done its work
// when it returns and the streaming state can be asserted at once.
TEST_F(MainWindowTest, ClosingWhileStreamingStopsThenClosesThenShutsDown)
{
    WriteSettings(true, true);
    ShowWindow();
    AsynchronousCameraController* controller = access->controller();
    const QString id = access->cameraListView()->GetCamerasList()->GetCamerasList()->at(0)->id;
    // The camera has to be chosen before the start, which acts on the current one.
    controller->SetNewIndex(0, id);
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());
    QTest::qWait(50);

    // Cleared after the start, so that the log compared below holds the calls of the shutdown
    // alone.
    LmrApi::Virtual::ClearCallLog();
    window->close();
    window.reset();

    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"StopContinuousImageAcquisition", "Close", "Shutdown"}),
              SdkCallsOfInterest());
    EXPECT_TRUE(QFile::exists(workingFolder.filePath("Tarvello.ini")));
    EXPECT_TRUE(QFile::exists(workingFolder.filePath("Tarvello.cache")));
}

// Expects this order at exit: the worker thread ends, then acquisition stops, the camera closes
// and the SDK shuts down.
TEST_F(MainWindowTest, ClosingWithTheWorkerThreadStreamingJoinsItBeforeTheControllerGoes)
{
    WriteSettings(true, true);
    ShowWindow();
    AsynchronousCameraController* controller = access->controller();
    const QString id = access->cameraListView()->GetCamerasList()->GetCamerasList()->at(0)->id;
    controller->SetNewIndex(0, id);

    auto* thread = new QThread();
    // From here on the window owns the thread: it has to end and delete it, which the watched
    // pointer checks below.
    access->adoptWorkerThread(thread);
    // The move comes before the start and is made from the thread the controller still belongs to,
    // as Qt demands. The started signal then runs StartStopAcquisition on the worker thread.
    controller->moveToThread(thread);
    QObject::connect(thread, &QThread::started, controller, &AsynchronousCameraController::StartStopAcquisition);
    thread->start(QThread::InheritPriority);
    ASSERT_TRUE(QTest::qWaitFor([controller] { return controller->GetIfStreaming(); }, 60000));
    QTest::qWait(50);

    // A QPointer turns null when its object is deleted, so it can be asked about the thread after
    // the window is gone.
    QPointer<QThread> watched(thread);
    bool finishedBeforeStop = false;
    // finished is emitted on the ending thread, and the direct connection runs the lambda right
    // there. A queued call would wait for the test's event loop and come too late to tell what the
    // log held at that moment.
    QObject::connect(thread, &QThread::finished, thread, [&finishedBeforeStop] {
        const std::vector<std::string> calls = SdkCallsOfInterest();
        // True when no stop call has been logged yet, which means that the thread ended before the
        // controller stopped the camera.
        finishedBeforeStop = std::find(calls.begin(), calls.end(), "StopContinuousImageAcquisition") == calls.end();
    }, Qt::DirectConnection);
    LmrApi::Virtual::ClearCallLog();
    window.reset();

    EXPECT_TRUE(finishedBeforeStop);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ((std::vector<std::string>{"StopContinuousImageAcquisition", "Close", "Shutdown"}),
              SdkCallsOfInterest());
    EXPECT_TRUE(QFile::exists(workingFolder.filePath("Tarvello.ini")));
}

TEST_F(MainWindowTest, GermanTextsFollowALanguageChangeAndTheFormKeepsItsOwn)
{
    WriteSettings(true, true);
    ShowWindow();
    Ui_MainWindowClass& ui = access->ui();

    ASSERT_TRUE(QCoreApplication::installTranslator(access->translator()));
    // Widgets receive the language change as a posted event, so the texts change only once events
    // are processed.
    QCoreApplication::processEvents();
    const struct
    {
        QWidget* widget;
        const char* german;
    } labels[] = {{ui.labelCameras, "Kameras"}, {ui.labelErase, "Radieren"},  {ui.labelGrab, "Greifen"},
                  {ui.labelOptions, "Einstellungen"}, {ui.labelPixelList, "Pixelliste"},
                  {ui.labelSelect, "Auswahl"}, {ui.labelImport, "Importieren"}, {ui.aboutButton, "Über"}};
    // The German words are compared through fromUtf8 because of the umlaut in the text of the
    // About button.
    for (const auto& row : labels)
        EXPECT_EQ(QString::fromUtf8(row.german), TextOf(row.widget)) << row.widget->objectName().toStdString();
    EXPECT_TRUE(ui.pixelListButton->toolTip().startsWith("<b>Pixelliste</b>"));
    EXPECT_TRUE(ui.cameraListButton->toolTip().startsWith("<b>Kameraliste</b>"));
    // The form's texts are not applied again.
    EXPECT_EQ(QString("Tarvello"), window->windowTitle());
    EXPECT_EQ(QString("Support"), ui.labelSupport->text());
    EXPECT_EQ(QString("About Qt"), ui.aboutQtButton->text());
    SaveGrab("main-window-german.png");

    // Removing the translator sends another language change, which has to bring the English source
    // texts back.
    QCoreApplication::removeTranslator(access->translator());
    QCoreApplication::processEvents();
    EXPECT_EQ(QString("Cameras"), ui.labelCameras->text());
    EXPECT_EQ(QString("About"), ui.aboutButton->text());
}

// The fault is injected before the window exists, because the window starts the camera system
// itself. The helper is armed before ShowWindow, as the message is already answered when that call
// returns.
TEST_F(MainWindowTest, AFailingCameraSystemStartShowsAMessageAndTheWindowRunsWithoutCameras)
{
    WriteSettings(true, true);
    LmrApi::Virtual::InjectFault(
        LmrApi::Virtual::Fault::OnSystem("Startup", LmrErrorInternalFault, LmrApi::Virtual::FaultMode::Always));
    ModalDialogHelper dialogs;
    dialogs.clickButton("exitButton");
    ShowWindow();
    ASSERT_EQ(1, dialogs.handled());
    EXPECT_EQ(QString("Camera info"), dialogs.shown(0).text("headerLabel"));
    EXPECT_TRUE(dialogs.shown(0).text("contentLabel").contains("could not be started"));
    EXPECT_EQ(0, access->cameraListView()->model()->rowCount());
    EXPECT_TRUE(window->isVisible());
    // A failed start must not hinder the exit: the settings file is still written.
    window.reset();
    EXPECT_TRUE(QFile::exists(workingFolder.filePath("Tarvello.ini")));
}

// The counterpart of the failing start: here the version text alone is lost, no message is
// expected and all six cameras are listed.
TEST_F(MainWindowTest, AFailingVersionQueryLeavesTheVersionEmpty)
{
    WriteSettings(true, true);
    LmrApi::Virtual::InjectFault(
        LmrApi::Virtual::Fault::OnSystem("QueryVersion", LmrErrorInternalFault, LmrApi::Virtual::FaultMode::Always));
    ShowWindow();
    EXPECT_TRUE(access->sdkVersion().isEmpty());
    EXPECT_EQ(6, access->cameraListView()->model()->rowCount());
}

// Uses plain TEST and setupUi without the fixture, so no SDK, settings or panels take part and
// what is measured comes from the form itself.
TEST(MainWindowForm, AloneShowsTheBarsAndTheViewBetweenTwoEmptyContainers)
{
    QMainWindow window;
    Ui_MainWindowClass ui;
    ui.setupUi(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(QString("MainWindowClass"), window.objectName());
    EXPECT_EQ(QSize(1254, 766), window.size());
    // With nothing placed in them, both side containers take no width and leave the room to the
    // view.
    EXPECT_EQ(0, ui.widget_2->width());
    EXPECT_EQ(0, ui.widget_3->width());
    EXPECT_GT(ui.graphicsView->width(), 1000);
    // Seven tools are check boxes that stay pressed; import is the odd one out and keeps no
    // checked state.
    EXPECT_EQ(7, ui.widget->findChildren<CheckBoxWithShadow*>().size());
    EXPECT_EQ(1, ui.widget->findChildren<ButtonWithShadow*>().size());
    EXPECT_FALSE(ui.importButton->isCheckable());

    // Two tools have only a minimum size; the others are fixed.
    for (QWidget* tool : std::vector<QWidget*>{ui.cameraListButton, ui.importButton, ui.mouseRectAddButton,
                                               ui.mouseGrabButton, ui.mouseRubber, ui.pixelListButton})
    {
        EXPECT_EQ(QSize(48, 32), tool->size()) << tool->objectName().toStdString();
        EXPECT_EQ(QSize(48, 32), tool->maximumSize()) << tool->objectName().toStdString();
    }
    for (QWidget* tool : std::vector<QWidget*>{ui.cameraOptionsButton, ui.supportButton})
    {
        EXPECT_EQ(QSize(48, 32), tool->minimumSize()) << tool->objectName().toStdString();
        // QWIDGETSIZE_MAX is Qt's default maximum and stands for no limit, so a layout may stretch
        // these two tools beyond 48 by 32.
        EXPECT_EQ(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), tool->maximumSize()) << tool->objectName().toStdString();
    }
    for (QPushButton* button : {ui.minimizeButton, ui.maximizeButton, ui.exitButton})
        EXPECT_EQ(QSize(20, 20), button->size()) << button->objectName().toStdString();
    EXPECT_EQ(QString("Tarvello"), window.windowTitle());
    EXPECT_EQ(QString("Deutsch"), ui.languageBox->itemText(1));
}
