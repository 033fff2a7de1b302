#ifndef TESTS_E2E_WINDOW_WINDOWROAD_H
#define TESTS_E2E_WINDOW_WINDOWROAD_H

#include "MainWindowTestAccess.h"

#include "Source/DefectInfo.h"

#include "tests/support/ModalDialogHelper.h"
#include "tests/support/TemporaryStateFolder.h"

#include <LmrApi/Virtual/SensorDescription.h>

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QVector>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

class CorrectionListWidget;
class QCheckBox;
class QPushButton;

namespace WindowRoad {

// A list entry as the tests compare it: x, y, width, height, type, colour.
using ListEntry = std::tuple<int, int, int, int, int, int>;
std::vector<ListEntry> ListEntries(const QVector<DefectInfo>& list);

// A camera of the default set whose family stores correction sets.
struct CorrectionCamera
{
    const char* label;
    std::string id;
    std::string targetSet; // the set the operator writes
    bool restartNote;      // "Upload successful" with its restart follows an upload
};

std::vector<CorrectionCamera> CorrectionCameras();
CorrectionCamera CameraNamed(const std::string& label);
void PrintTo(const CorrectionCamera& camera, std::ostream* out);

// What a set file of a virtual Quorral Pro holds, decoded from the bytes the camera stores; no file or an
// empty one holds nothing.
struct QuorralSetFile
{
    std::vector<QPoint> pixels; // in the file's order: by row, then by column
    std::map<std::string, double> metadata;
};
QuorralSetFile QuorralStoredSet(const std::string& cameraId, const std::string& file);

// The current entry of a virtual camera's enumeration feature, as the camera holds it.
std::string CameraEnumValue(const std::string& cameraId, const std::string& feature);
void SetCameraEnumValue(const std::string& cameraId, const std::string& feature, const std::string& entry);

// Answers every message dialog that appears by its OK button and keeps what each said; for roads where
// the number of camera messages is the camera's business.
class MessageRecorder : public QObject
{
public:
    explicit MessageRecorder(std::function<void(QWidget*)> onShown = {});

    struct Message
    {
        QString title;
        QString text;
    };
    const std::vector<Message>& Messages() const { return messages; }
    bool Saw(const QString& title) const;

private:
    void Poll();

    std::function<void(QWidget*)> onShown;
    QTimer timer;
    QPointer<QWidget> last;
    std::vector<Message> messages;
};

// The real window, shown offscreen, on the default virtual cameras, with the working folder (settings and
// cache files) and the home folder (file dialogs) in a fresh folder and a fresh camera state folder.
class WindowRoadTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    MainWindowTestAccess& Access() { return *access; }

    // Adds a camera whose ID takes 150 characters, or as many as given, and gives its ID.
    static std::string AddLongIdCamera(const std::string& model = "Quorral Pro 1240-60m", int idLength = 150);
    // Opens or closes the three side panels by their tool buttons, as the operator does.
    void OpenPanels(bool cameras, bool settings, bool pixelList);
    // Clicks the camera's row in the camera list and waits until its live image and pixel list are shown.
    void PickCamera(const std::string& id);
    // Only the click on the camera's row, as the operator does it.
    void ClickCameraRow(const std::string& id);
    // A file dialog step: notes what the dialog proposed and whether the stream was paused, then names the path.
    ModalDialogHelper::Prepare ChooseFile(const QString& path, QString* proposed = nullptr,
                                          bool* streamingWhileOpen = nullptr);
    // The group of the correction-set panel that lists the set, or null.
    CorrectionListWidget* GroupOf(const std::string& setName);
    // Chooses the set in its group as the operator does.
    void ChooseSet(const std::string& setName);
    // Runs one detection with the dialog's defaults and takes its result into the list.
    void RunDetection();
    // The picture on screen once the given number of new frames has been drawn.
    QImage FreshFrame(int frames = 6);
    QPushButton* PanelButton(const char* name);
    QVector<DefectInfo> List();
    // What the camera holds in the set, read as the controller reads it.
    QVector<DefectInfo> StoredInCamera(const std::string& set);
    // Saves a grab of the window (and of the extra top-level window, if any) when TARVELLO_SCREENSHOT_DIR is set.
    void Grab(const QString& step, QWidget* extra = nullptr);

    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 120000);
    // Up to a few pixels of each listed defect that lies on the image.
    static std::vector<QPoint> PixelsOf(const QVector<DefectInfo>& list, int width, int height);
    static int BrightCount(const QImage& frame, const std::vector<QPoint>& pixels);
    static std::vector<LmrApi::Virtual::SensorDefect> FactoryDefects(const std::string& id);
    static bool Covers(const QVector<DefectInfo>& list, int x, int y);

    // The available area of the screen the window is shown on; a test may name another before SetUp.
    QRect screen = QRect(0, 0, 1920, 1080);
    QTemporaryDir workingFolder;
    QString previousFolder;
    QByteArray previousHome;
    TestSupport::TemporaryStateFolder stateFolder;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MainWindowTestAccess> access;
    int grabIndex = 0;
    // Rejects a modal dialog that no step answered, so that a fault fails the test instead of hanging it.
    QTimer strayDialogGuard;
    QPointer<QWidget> strayDialog;
    int strayTicks = 0;
};


// The available area of a screen of the size the operator's machines have, and the window's language there.
struct Screen
{
    const char* name;
    QRect area;
    bool german = false;
};

inline void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

// A road on the screen its parameter names (an available area, and whether the window speaks German).
template <typename Screen>
class ScreenRoadTest : public WindowRoadTest, public ::testing::WithParamInterface<Screen>
{
protected:
    void SetUp() override
    {
        screen = this->GetParam().area;
        if (this->GetParam().german)
        {
            ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
            QCoreApplication::installTranslator(&german);
        }
        WindowRoadTest::SetUp();
    }

    void TearDown() override
    {
        WindowRoadTest::TearDown();
        QCoreApplication::removeTranslator(&german);
    }

    static QRect OnScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

    QTranslator german;
};

}

#endif
