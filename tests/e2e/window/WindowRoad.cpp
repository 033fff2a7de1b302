/*
 * Drives the real main window against virtual cameras the way an operator does, with clicks,
 * choices and waits, and offers tests a second look at what a camera stores. SetUp prepares a
 * private working folder, settings and screen before it builds the window, and TearDown undoes
 * this after the window is gone. The helpers share that window through Access(), and those that
 * start slow work spin the event loop in WaitUntil until the window shows the result. Helpers
 * returning void stop at a failed assertion, but the calling test runs on unless it checks for
 * that itself.
 */
#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/AutomaticDetectorDialog.h"
#include "Source/CameraOptionPanel.h"
#include "Source/CamerasInfo.h"
#include "Source/CamerasList.h"
#include "Source/CorrectionListWidget.h"
#include "Source/CorrectionSetData.h"
#include "Source/CustomListView.h"
#include "Source/LeftPanel.h"
#include "Source/LoaderDialog.h"
#include "Source/MessageDialog.h"
#include "Source/RightPanel.h"
#include "Source/ScreenArea.h"
#include "Source/TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"

#include <LmrApi/LmrSystem.h>
#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <mutex>

namespace WindowRoad {

// Reads the file straight from the device and decodes it with the adapter, past the window and its
// controller. A missing device, a failed read and an empty file all give an empty result, though
// only the missing device is recorded as a failure.
QuorralSetFile QuorralStoredSet(const std::string& cameraId, const std::string& file)
{
    std::vector<std::uint8_t> content;
    const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(cameraId);
    EXPECT_TRUE(device) << cameraId;
    if (!device || device->Files().GetContent(file, content) != LmrErrorSuccess || content.empty())
        return {};
    QuorralSetFile stored;
    for (const auto& defect : QRV::DPC::DpcAdapterQuorralPro::getSensorDefectsListFromRawData(content))
    {
        // A defect of another kind gives a null pointer here: it fails the test and is left out of
        // the pixels, while the rest are still decoded.
        const auto pixel = boost::dynamic_pointer_cast<QRV::DPC::PixelDefect>(defect);
        EXPECT_TRUE(pixel) << "the family stores single pixels only";
        if (pixel)
            stored.pixels.emplace_back(int(pixel->getX()), int(pixel->getY()));
    }
    stored.metadata = QRV::DPC::DpcAdapterQuorralPro::GetCorrectionSetMetadata(content);
    return stored;
}

// Returns an empty string for an unknown camera without failing the test; a feature that cannot be
// read does fail it. The device's mutex is held during the read, so it cannot overlap other work
// done under that lock.
std::string CameraEnumValue(const std::string& cameraId, const std::string& feature)
{
    std::string entry;
    const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(cameraId);
    if (device)
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex());
        EXPECT_EQ(device->Features().GetEnum(feature, entry), LmrErrorSuccess) << feature;
    }
    return entry;
}

void SetCameraEnumValue(const std::string& cameraId, const std::string& feature, const std::string& entry)
{
    const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(cameraId);
    ASSERT_TRUE(device) << cameraId;
    std::lock_guard<std::recursive_mutex> lock(device->Mutex());
    ASSERT_EQ(device->Features().SetEnum(feature, entry), LmrErrorSuccess) << feature;
}

// Turns each defect into a tuple that compares by value, in the order x, y, width, height, type,
// color. The list's order is kept, so two lists with the same defects in different order compare
// unequal.
std::vector<ListEntry> ListEntries(const QVector<DefectInfo>& list)
{
    std::vector<ListEntry> entries;
    for (const DefectInfo& d : list)
        entries.emplace_back(d.x, d.y, d.width, d.height, d.type, d.color);
    return entries;
}

// The IDs must match the default virtual cameras that SetUp enables, since PickCamera looks for
// them in the camera list.
std::vector<CorrectionCamera> CorrectionCameras()
{
    return {
        {"Orbeno", "DEV_1AB22C0F41B7", "User", true},
        {"TuvoU", "DEV_1AB22D0077E2", "User", false},
        {"QuorralPro", "DEV_000A47110932", "DPC_User_1", true},
        {"DefectMaskingGigE", "DEV_000F3102A9C4", "DefectMaskingTable", false},
        {"ColumnMaskingGigE", "DEV_000F3104C1E8", "ColumnMaskingTable", false},
    };
}

// An unknown label records a failure and returns an empty record, because a fatal assertion cannot
// be used in a function that returns a value.
CorrectionCamera CameraNamed(const std::string& label)
{
    for (const CorrectionCamera& camera : CorrectionCameras())
        if (label == camera.label)
            return camera;
    ADD_FAILURE() << "no default camera " << label;
    return {};
}

void PrintTo(const CorrectionCamera& camera, std::ostream* out)
{
    *out << camera.label;
}

// The timer fires only while an event loop runs, which includes the loop of an open modal dialog.
// That lets messages be answered while the code that opened them is still blocked.
MessageRecorder::MessageRecorder(std::function<void(QWidget*)> onShown) : onShown(std::move(onShown))
{
    connect(&timer, &QTimer::timeout, this, [this] { Poll(); });
    timer.start(50);
}

bool MessageRecorder::Saw(const QString& title) const
{
    return std::any_of(messages.begin(), messages.end(), [&](const Message& m) { return m.title == title; });
}

// Takes at most one new message per tick: records its texts, runs the callback, then confirms it.
// Modal widgets of other types are left alone for other helpers to answer.
void MessageRecorder::Poll()
{
    auto* dialog = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == last || !dialog->isVisible())
        return;
    // Remembering the dialog keeps a later tick from recording it twice if it is still open then.
    last = dialog;
    const auto* header = dialog->findChild<QLabel*>("headerLabel");
    const auto* content = dialog->findChild<QLabel*>("contentLabel");
    // Without the zero-width spaces a long text wraps at.
    messages.push_back({header ? header->text() : QString(),
                        content ? QString(content->text()).remove(QChar(0x200B)) : QString()});
    // The callback comes before the click, so that it finds the dialog still open, for instance to
    // take its picture.
    if (onShown)
        onShown(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
}

// The order matters: cameras, screen, folder, HOME and settings are all in place before MainWindow
// is constructed. The old folder and HOME are saved before they are replaced, for TearDown to
// restore.
void WindowRoadTest::SetUp()
{
    LmrApi::Virtual::Reset();
    LmrApi::Virtual::SetDefaultCamerasEnabled(true);
    // The offscreen platform's one screen is smaller than the window: a road runs on the screen its test
    // names, a full-HD one unless it names another.
    ScreenArea::Simulate(screen);
    ASSERT_TRUE(workingFolder.isValid());
    previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workingFolder.path()));
    previousHome = qgetenv("HOME");
    qputenv("HOME", workingFolder.path().toLocal8Bit());
    {
        // The inner scope destroys the QSettings object, which writes the file out before the
        // window is built.
        QSettings settings(workingFolder.filePath("Tarvello.ini"), QSettings::IniFormat);
        settings.setValue("info/TutorialFinished", true);
        settings.setValue("info/AutomaticDetection", true);
    }
    // Counts ticks in a row that see the same modal widget; a different one, or none, sets the
    // count back to 0. At 100 ms a tick, 600 repeats are about a minute. Past the early return
    // modal is never null, since a null one has just cleared the count.
    QObject::connect(&strayDialogGuard, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        strayTicks = modal && modal == strayDialog ? strayTicks + 1 : 0;
        strayDialog = modal;
        if (strayTicks < 600)
            return;
        ADD_FAILURE() << "a dialog nobody answered: " << modal->metaObject()->className() << " "
                      << modal->windowTitle().toStdString();
        // Rejecting the dialog ends its nested event loop, so a test blocked in it can go on and
        // finish as failed instead of hanging.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        strayTicks = 0;
    });
    strayDialogGuard.start(100);
    window = std::make_unique<MainWindow>();
    access = std::make_unique<MainWindowTestAccess>(*window);
    window->show();
    window->SetProperSizes();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Grab("camera list");
}

// The access object refers to the window and so goes first. The window is destroyed while its
// folder, screen and cameras still exist, and only then are those put back.
void WindowRoadTest::TearDown()
{
    strayDialogGuard.stop();
    access.reset();
    window.reset();
    QDir::setCurrent(previousFolder);
    qputenv("HOME", previousHome);
    ScreenArea::Simulate(QRect());
    LmrApi::Virtual::Reset();
}

// Tests the condition before looking at the clock, so it runs at least once and once more after
// the last wait. A timeout only returns false; the caller decides whether that is a failure. The
// condition may be called many times and must bear repeating.
bool WindowRoadTest::WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition())
    {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

std::string WindowRoadTest::AddLongIdCamera(const std::string& model, int idLength)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::QuorralPro;
    // The prefix counts towards the length: an idLength of 100 gives "DEV_" and 96 letters. The
    // length must be at least 4, as a negative count would turn into a huge one and make the
    // string constructor throw.
    settings.id = "DEV_" + std::string(idLength - 4, 'L');
    settings.model = model;
    settings.serialNumber = "QP-0000150";
    settings.width = 640;
    settings.height = 480;
    EXPECT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(settings)), LmrErrorSuccess);
    return settings.id;
}

void WindowRoadTest::OpenPanels(bool cameras, bool settings, bool pixelList)
{
    Ui_MainWindowClass& ui = Access().Ui();
    const std::tuple<QCheckBox*, QWidget*, bool> panels[] = {
        {ui.cameraListButton, Access().CameraListPanel(), cameras},
        {ui.cameraOptionsButton, Access().OptionPanel(), settings},
        {ui.pixelListButton, Access().CorrectionPanel(), pixelList}};
    // A button is clicked only when its state differs from the one wanted, since a click toggles
    // it. Each panel has settled before the next is touched.
    for (const auto& [button, panel, open] : panels)
    {
        if (button->isChecked() != open)
            QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return panel->isVisible() == open && !Access().Loader()->isVisible(); }))
            << button->objectName().toStdString();
        QCoreApplication::processEvents();
    }
}

// Answers no dialog itself. Where the switch raises a question about the current list, the caller
// must have an answer queued.
void WindowRoadTest::PickCamera(const std::string& id)
{
    ClickCameraRow(id);
    ASSERT_TRUE(WaitUntil([&] {
        return Access().FirstFrameShown() && Access().ShownFrameCount() > 0 && Access().CorrectionPanel()->isVisible() &&
               !Access().Loader()->isVisible();
    })) << "camera " << id << " did not show its live image and pixel list";
    Grab("live image");
}

void WindowRoadTest::ClickCameraRow(const std::string& id)
{
    CustomListView* view = Access().CameraListView();
    ASSERT_TRUE(WaitUntil([&] {
        const auto* rows = view->GetCamerasList()->GetCamerasList();
        return std::any_of(rows->begin(), rows->end(), [&](const CamerasInfo* row) { return row->id == id.c_str(); });
    })) << "camera " << id << " is not listed";
    // The wait above has proved that the row exists and no events run in between, so the search
    // needs no end check. The position in the list serves as the model's row.
    const auto* rows = view->GetCamerasList()->GetCamerasList();
    int row = 0;
    while (rows->at(row)->id != id.c_str())
        ++row;
    const QModelIndex index = view->model()->index(row, 0);
    // The row is scrolled into view before its rectangle is taken, because the click goes to
    // viewport coordinates and would miss a row outside the visible part.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

// The returned callback runs later, when the dialog is open, and holds copies of the pointers.
// What proposed and streamingWhileOpen point to must live until then; either may be null if the
// caller doesn't need it.
ModalDialogHelper::Prepare WindowRoadTest::ChooseFile(const QString& path, QString* proposed, bool* streamingWhileOpen)
{
    return [=](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // Read before setText below replaces the dialog's own suggestion.
        if (proposed)
            *proposed = name->text();
        if (streamingWhileOpen)
            *streamingWhileOpen = Access().Controller()->GetIfStreaming();
        name->setText(path);
        name->setFocus();
    };
}

CorrectionListWidget* WindowRoadTest::GroupOf(const std::string& setName)
{
    for (auto* group : Access().CorrectionPanel()->findChildren<CorrectionListWidget*>())
        if (group->findSet(setName))
            return group;
    return nullptr;
}

void WindowRoadTest::ChooseSet(const std::string& setName)
{
    CorrectionListWidget* group = GroupOf(setName);
    ASSERT_NE(group, nullptr) << "no group lists " << setName;
    QComboBox* box = group->GetComboBox();
    const int index = box->findData(QString::fromStdString(setName));
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to start what a real choice would.
    emit box->activated(index);
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    // Confirms only which set is selected, not that its content could be read.
    ASSERT_EQ(Access().CorrectionPanel()->GetCurrentRow().toStdString(), setName);
}

void WindowRoadTest::RunDetection()
{
    QPushButton* button = PanelButton("automaticDetectionButton");
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    AutomaticDetectorDialog* dialog = Access().DetectionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    Grab("detection dialog", dialog);

    QTest::mouseClick(dialog->findChild<QPushButton*>("startButton"), Qt::LeftButton);
    auto* next = dialog->findChild<QPushButton*>("continueButton");
    // The continue button doubles as the progress sign: its appearance means a result is ready,
    // and its disappearance after the click that the dialog has moved on and can be closed.
    ASSERT_TRUE(WaitUntil([&] { return next->isVisible(); })) << "the detection offered no result";
    Grab("detection result", dialog);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !next->isVisible(); }));
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
    ASSERT_FALSE(dialog->isVisible());
    Grab("results");
}

// Frames already on show may date from before a change, so this waits for new ones: with 10 shown
// and frames at 3, it returns at 13 or more. After a timeout the test has failed, but the current
// picture is still returned.
QImage WindowRoadTest::FreshFrame(int frames)
{
    const int start = Access().ShownFrameCount();
    EXPECT_TRUE(WaitUntil([&] { return Access().ShownFrameCount() >= start + frames; })) << "no new frames";
    return Access().PixmapItem()->pixmap().toImage();
}

QPushButton* WindowRoadTest::PanelButton(const char* name)
{
    auto* button = Access().CorrectionPanel()->findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
}

QVector<DefectInfo> WindowRoadTest::List()
{
    return Access().Tree()->getDefectList();
}

// Loads the set into a scratch model, which leaves the list in the window untouched.
QVector<DefectInfo> WindowRoadTest::StoredInCamera(const std::string& set)
{
    TreeModel scratch;
    scratch.setupModelData(Access().Controller()->ReadCorrectionSet(QString::fromStdString(set), nullptr),
                           Access().ImageWidth(), Access().ImageHeight());
    return scratch.getDefectList();
}

void WindowRoadTest::Grab(const QString& step, QWidget* extra)
{
    const QByteArray folder = qgetenv("TARVELLO_SCREENSHOT_DIR");
    // Without the variable nothing happens, not even the event processing below, so no test step
    // may count on Grab to move the window on.
    if (folder.isEmpty())
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString::fromLatin1(test->name());
    // A parameterized test keeps only the part after its last slash, so "Some/Hd1280x720" gives
    // "Hd1280x720". Without a slash lastIndexOf returns -1, and mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf('/') + 1);
    QString file = QString("%1-%2-%3").arg(name).arg(++grabIndex, 2, 10, QChar('0')).arg(step);
    file.replace(' ', '-');
    QDir dir(QString::fromLocal8Bit(folder));
    dir.mkpath(".");
    QCoreApplication::processEvents();
    window->grab().save(dir.filePath(file + ".png"));
    if (extra)
        extra->grab().save(dir.filePath(file + "-dialog.png"));
}

std::vector<QPoint> WindowRoadTest::PixelsOf(const QVector<DefectInfo>& list, int width, int height)
{
    std::vector<QPoint> pixels;
    for (const DefectInfo& d : list)
    {
        if (d.x < 0 || d.y < 0 || d.width < 1 || d.height < 1)
            continue;
        // The corners and the middle are enough to tell a corrected defect from one left alone.
        const int right = std::min(d.x + d.width, width) - 1;
        // Clips the defect to the image: in a height of 480, y 478 with a height of 4 gives
        // min(482, 480) - 1 = 479. For a single pixel all three points coincide and the search
        // below keeps one.
        const int bottom = std::min(d.y + d.height, height) - 1;
        for (const QPoint& p : {QPoint(d.x, d.y), QPoint(right, bottom), QPoint((d.x + right) / 2, (d.y + bottom) / 2)})
            if (std::find(pixels.begin(), pixels.end(), p) == pixels.end())
                pixels.push_back(p);
    }
    return pixels;
}

// Points outside the frame are skipped, so the count can be lower than the number of pixels even
// when all visible ones are bright. Bright means a grey value of 200 or more out of 255.
int WindowRoadTest::BrightCount(const QImage& frame, const std::vector<QPoint>& pixels)
{
    int bright = 0;
    for (const QPoint& p : pixels)
        if (frame.valid(p) && qGray(frame.pixel(p)) >= 200)
            ++bright;
    return bright;
}

// The ID must belong to an existing virtual camera, as the device is used without a check.
std::vector<LmrApi::Virtual::SensorDefect> WindowRoadTest::FactoryDefects(const std::string& id)
{
    return LmrApi::Virtual::GetDevice(id)->GetProfile().sensor.defects;
}

// The far edges are exclusive: x 12 with width 4 covers 12 to 15. A width or height below 1 counts
// as 1, so such an entry still covers its own pixel.
bool WindowRoadTest::Covers(const QVector<DefectInfo>& list, int x, int y)
{
    return std::any_of(list.begin(), list.end(), [&](const DefectInfo& d) {
        return x >= d.x && y >= d.y && x < d.x + std::max(d.width, 1) && y < d.y + std::max(d.height, 1);
    });
}

}
