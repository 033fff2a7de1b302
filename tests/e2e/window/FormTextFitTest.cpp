/*
 * Opens the application's forms one at a time and checks in each text state that no text is cut
 * off or covered. Each parameter combines a form road, a size and a language; the fixture installs
 * the translator, builds the window, and the single test body then runs the road's walk function.
 * The walk brings a form into a state and hands it to Check(), which sizes it, lets the layout
 * settle, optionally saves a picture and asks FormTextFit for clipped texts. Dialogs made by
 * Show() belong to the fixture and go before the window does. One separate test covers the bottom
 * tool bar's place over the image.
 */
#include "FormTextFit.h"
#include "WindowRoad.h"

#include "Source/AboutDialog.h"
#include "Source/AddDialog.h"
#include "Source/AutomaticDetectorDialog.h"
#include "Source/BottomPanel.h"
#include "Source/CameraOptionPanel.h"
#include "Source/ConfirmDialog.h"
#include "Source/CorrectionSetData.h"
#include "Source/EditPixelDialog.h"
#include "Source/FileUploadDialog.h"
#include "Source/LoaderDialog.h"
#include "Source/MessageDialog.h"
#include "Source/OnboardDialog.h"
#include "Source/OverviewPanel.h"
#include "Source/TresholdExposureWidget.h"
#include "Source/WelcomeDialog.h"

#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QSlider>
#include <QTest>
#include <QTranslator>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

namespace {

using namespace WindowRoad;

// Minimum only has an effect on forms the operator can resize; the others are checked at their
// default size in both cases.
enum class FormSize { Default, Minimum };
enum class Language { English, German };

// FormRoad's function type names the fixture, while the fixture's parameter type contains
// FormRoad, so one of them has to be declared ahead.
class FormTextFitTest;

// One form, walked through the states in which it shows different texts; each state is checked at once.
struct FormRoad
{
    // Becomes part of the gtest case name, so it has to be unique among the roads and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(FormTextFitTest&)> walk;
};

// Found by gtest through argument lookup; failures then name the road instead of dumping the bytes
// of the struct.
void PrintTo(const FormRoad& road, std::ostream* out)
{
    *out << road.name;
}

// Looks the text up in the window's translation context at the moment of the call, so it has to be
// called from within a walk, when the translator of the case is already installed.
QString InMainWindow(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

class FormTextFitTest : public WindowRoadTest,
                        public ::testing::WithParamInterface<std::tuple<FormRoad, FormSize, Language>>
{
public:
    // Checks every text of the form as it stands, after bringing it to the size under test. A frameless
    // window without a size grip keeps its default size: the operator has no way to make it smaller.
    void Check(QWidget* form, const QString& step, QSize defaultSize = QSize(),
               const QList<QWidget*>& placedElsewhere = {})
    {
        // Without a given size the current one counts as the default. That suits a form checked
        // once; a road that checks the same form repeatedly has to pass the size it had at first,
        // because the Minimum case shrinks the form here and the next check would start from the
        // shrunken size.
        if (!defaultSize.isValid())
            defaultSize = form->size();
        const bool resizable = !(form->windowFlags() & Qt::FramelessWindowHint) || form->findChild<QSizeGrip*>();
        const bool minimum = std::get<1>(GetParam()) == FormSize::Minimum && resizable;
        form->resize(minimum ? form->minimumSize() : defaultSize);
        // Pending layout requests are delivered first, then the resize and paint events that
        // follow from them, so that the texts are measured at their final places.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (minimum)
        {
            // The minimum is read again after the events have run: a layout that changed it
            // meanwhile shows up here as a size mismatch.
            EXPECT_EQ(form->size(), form->minimumSize()) << step.toStdString();
        }
        SaveFormGrab(form, step);
        const QStringList clipped = FormTextFit::ClippedTexts(form, placedElsewhere);
        EXPECT_TRUE(clipped.isEmpty()) << step.toStdString() << " at " << form->width() << "x" << form->height()
                                       << ":\n  " << clipped.join("\n  ").toStdString();
    }

    // Builds a dialog the window would open, shows it without a modal loop and keeps it for the test.
    template <typename Dialog> Dialog* Show(Dialog* dialog)
    {
        // Deletes the dialog shown before, so a pointer returned by an earlier Show() is dangling
        // from here on. The dialogs are created without a parent, which leaves this pointer as
        // their only owner.
        standalone.reset(dialog);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // The button toggles the panel, so this expects the panel to be closed.
    void OpenSettingsPanel()
    {
        QTest::mouseClick(Access().Ui().cameraOptionsButton, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return Access().OptionPanel()->isVisible() && !Access().Loader()->isVisible(); }));
    }

    // Returns a value, so it can only record a failure and not abort; the result may be null and
    // the caller has to check it.
    AutomaticDetectorDialog* OpenDetection()
    {
        QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
        AutomaticDetectorDialog* dialog = Access().DetectionDialog();
        EXPECT_TRUE(dialog && WaitUntil([&] { return dialog->isVisible(); }));
        return dialog;
    }

    // Finds the button by object name and insists that it is visible, which also proves that the
    // dialog has reached the page the road expects.
    void Click(QWidget* dialog, const char* button)
    {
        auto* target = dialog->findChild<QPushButton*>(button);
        ASSERT_TRUE(target && target->isVisible()) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }

    using WindowRoadTest::Access;
    using WindowRoadTest::PanelButton;
    using WindowRoadTest::PickCamera;
    using WindowRoadTest::WaitUntil;
    // The roads are free functions and lambdas, not members of the fixture, so what they use of
    // the base class has to be made public here.
    MainWindow* Window() { return window.get(); }

    // Taken before any check resizes the window; the main window roads pass it to each check.
    QSize windowDefault;
    // The upload dialog receives the address of this list, so the list has to live as long as the
    // dialog.
    QList<CorrectionSetData*> records; // children of the window

protected:
    void SetUp() override
    {
        // The translator goes in before the base class builds the window, so that texts set during
        // construction are translated too.
        if (std::get<2>(GetParam()) == Language::German)
        {
            ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
            QCoreApplication::installTranslator(&german);
        }
        WindowRoadTest::SetUp();
        windowDefault = window->size();
    }

    void TearDown() override
    {
        // The dialog goes first, since it may refer to records that are children of the window.
        // The translator goes last; removing one that was never installed, as in the English
        // cases, does nothing.
        standalone.reset();
        WindowRoadTest::TearDown();
        QCoreApplication::removeTranslator(&german);
    }

    // Writes a picture only when the environment variable names a folder, which is created if
    // needed.
    void SaveFormGrab(QWidget* form, const QString& step)
    {
        const QByteArray folder = qgetenv("TARVELLO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Keeps the part after the last slash: "Forms/X/AddDialog_Minimum_German" style names end
        // as "AddDialog_Minimum_German-out-of-scope.png" for the step "out of scope".
        name = name.mid(name.lastIndexOf('/') + 1) + "-" + step;
        name.replace(' ', '-');
        QDir dir(QString::fromLocal8Bit(folder));
        dir.mkpath(".");
        form->grab().save(dir.filePath(name + ".png"));
    }

    QTranslator german;
    std::unique_ptr<QWidget> standalone;
};

// Checks the window before and after a camera is chosen, the second time with the settings panel
// open if asked for.
void MainWindowRoad(FormTextFitTest& test, const std::string& camera, bool settings)
{
    // The overview's own geometry over the image area is the business of the overview tests.
    const QList<QWidget*> overview{test.Window()->findChild<OverviewPanel*>()};
    test.Check(test.Window(), "camera list", test.windowDefault, overview);
    test.PickCamera(camera);
    if (settings)
        test.OpenSettingsPanel();
    test.Check(test.Window(), "camera chosen", test.windowDefault, overview);
}

// The longest value a settings field shows: the exposure maximum of a camera that exposes up to a minute.
void LongestExposureRoad(FormTextFitTest& test)
{
    test.PickCamera(CameraNamed("DefectMaskingGigE").id);
    test.OpenSettingsPanel();
    auto* exposure = test.Access().OptionPanel()->findChild<QLineEdit*>("currentExposureLabel");
    // setText() does not emit editingFinished, so the signal is sent by hand to make the field
    // take the value. 99999999 lies above the maximum and is cut to 60000000.
    exposure->setText("99999999");
    emit exposure->editingFinished();
    ASSERT_EQ(exposure->text(), "60000000.000");
    test.Check(test.Window(), "longest exposure", test.windowDefault,
               {test.Window()->findChild<OverviewPanel*>()});
}

void DetectionRoad(FormTextFitTest& test)
{
    test.PickCamera(CameraNamed("Orbeno").id);
    AutomaticDetectorDialog* dialog = test.OpenDetection();
    ASSERT_NE(dialog, nullptr);
    // Remembered before the first check, which may shrink the dialog.
    const QSize designed = dialog->size();
    test.Check(dialog, "starter", designed);

    test.Click(dialog, "configureButton");
    auto* exposure = dialog->findChild<QLineEdit*>("currentExposureLabel");
    // Above this camera's maximum, so the field falls back to 1000000, the longest value it can
    // show by itself.
    exposure->setText("5000000");
    emit exposure->editingFinished();
    ASSERT_EQ(exposure->text(), "1000000.000");
    test.Check(dialog, "settings at the longest exposure", designed);
    // The range a camera that exposes up to a minute gives the page; the run itself keeps a short exposure.
    auto* page = dialog->findChild<TresholdExposureWidget*>();
    page->SetExposureSliderValues(20.0, 60000000.0, 99999999.0, 1000000);
    ASSERT_EQ(exposure->text(), "60000000.000");
    test.Check(dialog, "settings at a minute of exposure", designed);
    // The refused gain beside the exposure warning.
    auto* gain = dialog->findChild<QLineEdit*>("currentGainLabel");
    const QString gainShown = gain->text();
    // The warning reacts to the changed text alone; no editingFinished is needed. The old text is
    // put back afterwards so that the run starts with a valid gain.
    gain->setText("abc");
    ASSERT_TRUE(dialog->findChild<QLabel*>("gainInvalidLabel")->isVisible());
    test.Check(dialog, "settings with a refused gain", designed);
    gain->setText(gainShown);
    // Ends the minute-long range again and chooses 10000, so the detection below runs with a short
    // exposure.
    page->SetExposureSliderValues(10.0, 1000000.0, 10000.0, 1000000);

    // A limit of one defect refuses the result with the longest text of the dialog.
    dialog->findChild<QSlider*>("sliderDefectLimit")->setValue(1);
    test.Click(dialog, "startDetectionButton");
    // Checked right after the click, before waiting, as this state lasts only while the detection
    // runs.
    test.Check(dialog, "running", designed);
    auto* configure = dialog->findChild<QPushButton*>("closeButton");
    // The button appearing marks the end of the run, for which two minutes are allowed.
    ASSERT_TRUE(test.WaitUntil([&] { return configure->isVisible(); }, 120000));
    test.Check(dialog, "refused over the limit", designed);

    // Leads back to the settings, where the limit is raised so that the second run is offered
    // instead of refused.
    test.Click(dialog, "closeButton");
    dialog->findChild<QSlider*>("sliderDefectLimit")->setValue(100000);
    test.Click(dialog, "startDetectionButton");
    auto* next = dialog->findChild<QPushButton*>("continueButton");
    ASSERT_TRUE(test.WaitUntil([&] { return next->isVisible(); }, 120000));
    test.Check(dialog, "result offered", designed);
    test.Click(dialog, "continueButton");
    ASSERT_TRUE(test.WaitUntil([&] { return !next->isVisible(); }));
    test.Check(dialog, "result added", designed);
}

// gtest calls this while registering the tests, before any SetUp(). Widgets, camera lookups and
// translated texts therefore belong inside the lambdas.
std::vector<FormRoad> Roads()
{
    return {
        {"MainWindowOrbeno", [](FormTextFitTest& t) { MainWindowRoad(t, CameraNamed("Orbeno").id, false); }},
        {"MainWindowQuorralProAllPanels",
         [](FormTextFitTest& t) { MainWindowRoad(t, CameraNamed("QuorralPro").id, true); }},
        {"MainWindowGigELongestExposure", LongestExposureRoad},
        {"DetectionDialog", DetectionRoad},
        {"UploadDialog",
         [](FormTextFitTest& t) {
             // Both sets carry the same gain, exposure and temperature; that equality is what
             // brings up the warning asserted below.
             for (const char* name : {"DPC_User_1", "DPC_User_2"})
             {
                 auto set = boost::make_shared<QRV::DPC::CorrectionSet>(name);
                 set->setMetadata("Gain", 12.5);
                 set->setMetadata("ExposureTime", 1000000.0);
                 set->setMetadata("Temperature", 20.0);
                 t.records << new CorrectionSetData(set, true, true, t.Window());
             }
             auto* dialog = t.Show(new FileUploadDialog(t.records.front(), &t.records, nullptr));
             ASSERT_TRUE(dialog->findChild<QLabel*>("labelWarning")->isVisible());
             t.Check(dialog, "equal metadata");
         }},
        {"AddDialog",
         [](FormTextFitTest& t) {
             auto* dialog = t.Show(new AddDialog(nullptr, 2448, 2048, {0, 1, 2, 3, 4, 5}));
             dialog->findChild<QComboBox*>("comboBox")->setCurrentIndex(1);
             // 99999 is far beyond the sensor height of 2048 given to the dialog.
             QTest::keyClicks(dialog->findChild<QLineEdit*>("lineEditHeight"), "99999");
             t.Check(dialog, "out of scope");
         }},
        {"EditPixelDialog",
         [](FormTextFitTest& t) { t.Check(t.Show(new EditPixelDialog(nullptr, 1, 2000, 1000, 2448, 2048, 1, 1000)), "column"); }},
        {"MessageDialog",
         [](FormTextFitTest& t) {
             t.Check(t.Show(new MessageDialog(nullptr, InMainWindow("Upload successful"),
                                              InMainWindow("Changes will only take effect after restarting the camera"),
                                              InMainWindow("Restart"))),
                     "upload successful");
             t.Check(t.Show(new MessageDialog(nullptr, InMainWindow("No valid pixel format"),
                                              InMainWindow("Supported pixel formats: BayerGR8, BayerRG8, BayerBG8, "
                                                           "BayerGB8, Mono8"),
                                              "OK")),
                     "pixel formats");
         }},
        {"ConfirmDialog",
         [](FormTextFitTest& t) {
             t.Check(t.Show(new ConfirmDialog(nullptr, InMainWindow("Deleting list"),
                                              InMainWindow("WARNING: All list entries will be deleted!"))),
                     "deleting list");
         }},
        {"LoaderDialog",
         [](FormTextFitTest& t) {
             auto* loader = t.Show(new LoaderDialog(nullptr, InMainWindow("Loading")));
             loader->PushBackToList(InMainWindow("Checking correction set..."));
             loader->PushBackToList(InMainWindow("Writing correction set..."));
             // Moves the loader on to the first of the two steps just queued.
             loader->DisplayNextStepInformation();
             t.Check(loader, "first step");
         }},
        {"WelcomeDialog", [](FormTextFitTest& t) { t.Check(t.Show(new WelcomeDialog(nullptr)), "welcome"); }},
        {"OnboardDialog", [](FormTextFitTest& t) { t.Check(t.Show(new OnboardDialog(nullptr)), "tour"); }},
        {"AboutDialog",
         [](FormTextFitTest& t) { t.Check(t.Show(new AboutDialog(nullptr, "2.2.0.259137b", "1.9.4")), "about"); }},
    };
}

// The bottom tool bar floats over the image; opening a side panel moves the image without resizing the window.
TEST_F(WindowRoadTest, BottomToolBarStaysOverTheImageWhilePanelsOpenAndClose)
{
    window->resize(1500, 800);
    PickCamera(CameraNamed("QuorralPro").id);
    auto* bar = window->findChild<BottomPanel*>();
    QWidget* view = Access().Ui().graphicsView;
    // The view's corner is mapped into window coordinates before comparing; the whole bar has to
    // lie inside, not just touch the image.
    const auto barInsideView = [&] {
        const QRect image(view->mapTo(window.get(), QPoint(0, 0)), view->size());
        return image.contains(bar->geometry());
    };
    for (QCheckBox* panelButton : {Access().Ui().cameraOptionsButton, Access().Ui().cameraListButton})
    {
        QTest::mouseClick(panelButton, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return panelButton->isChecked() && !Access().Loader()->isVisible(); }));
        EXPECT_EQ(window->size(), QSize(1500, 800)) << panelButton->objectName().toStdString();
        // Waits, because the bar may follow the moved image only after further events.
        EXPECT_TRUE(WaitUntil(barInsideView)) << panelButton->objectName().toStdString();
    }
    // A second click on the same button closes the settings panel.
    QTest::mouseClick(Access().Ui().cameraOptionsButton, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !Access().OptionPanel()->isVisible() && barInsideView(); }));
}

TEST_P(FormTextFitTest, EveryTextFitsItsWidget)
{
    std::get<0>(GetParam()).walk(*this);
}

// Builds names such as "AddDialog_Minimum_German", which also name the saved pictures.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<FormRoad, FormSize, Language>>& info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == FormSize::Minimum ? "_Minimum" : "_Default") +
           (std::get<2>(info.param) == Language::German ? "_German" : "_English");
}

// 13 roads in two sizes and two languages give 52 cases.
INSTANTIATE_TEST_SUITE_P(Forms, FormTextFitTest,
                         ::testing::Combine(::testing::ValuesIn(Roads()),
                                            ::testing::Values(FormSize::Default, FormSize::Minimum),
                                            ::testing::Values(Language::English, Language::German)),
                         CaseName);

}
