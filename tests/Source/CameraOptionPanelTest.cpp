/*
 * Checks the settings panel without a camera: the test calls the panel's slots as a controller
 * would, or operates its widgets as an operator would, and signal spies record what the panel
 * sends. A rule running through the tests is that values coming from the camera are displayed
 * without being sent back, while the operator's choices are sent. Two tables cover how camera
 * values map to slider positions and how typed text is clamped or rejected. Other tests cover the
 * bare form, its translation, and the rendered colours, which are read from grabbed images.
 */
#include "Source/CameraOptionPanel.h"
#include "Source/Tarvello.h"
#include "QStringPrinter.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Send = std::pair<double, int>;

// A path in Qt's resource system, so the translation must be built into the test program; the
// tests assert that loading succeeds before they rely on it.
const char* const GERMAN = ":/translations/translations/german.qm";

// A fresh panel with spies on every signal it can send.
class PanelTest : public ::testing::Test
{
protected:
    // Turns the recorded signals into (value, code) pairs, so that a test can compare number,
    // order and content of the sends in one expression.
    std::vector<Send> sliderSends()
    {
        std::vector<Send> sends;
        for (const QList<QVariant>& call : sliderSpy)
            sends.emplace_back(call.at(0).toDouble(), call.at(1).toInt());
        return sends;
    }

    // The same for combo boxes, as (chosen text, code) pairs. NUC picks are not in here, because
    // they have a signal and a spy of their own.
    std::vector<std::pair<QString, int>> comboSends()
    {
        std::vector<std::pair<QString, int>> sends;
        for (const QList<QVariant>& call : comboSpy)
            sends.emplace_back(call.at(0).toString(), call.at(1).toInt());
        return sends;
    }

    // Clearing comes first because key clicks insert into the existing text. Return then commits
    // the entry; with an empty text it is the only key sent.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // What the operator's release of a slider looks like to the panel.
    static void release(QSlider* slider, int position)
    {
        // The down state has to change around setValue: ending it emits sliderReleased, which
        // setValue by itself does not.
        slider->setSliderDown(true);
        slider->setValue(position);
        slider->setSliderDown(false);
    }

    // The panel must be declared before the reference and the spies, as members are initialised in
    // this order. Anything the panel emits in its constructor comes too early to be recorded.
    CameraOptionPanel panel;
    Ui_CameraOptionsPanel& ui = panel.ui;
    QSignalSpy sliderSpy{&panel, &CameraOptionPanel::SendChangedSliderValue};
    QSignalSpy comboSpy{&panel, &CameraOptionPanel::SendChangedComboboxValue};
    QSignalSpy formatSpy{&panel, &CameraOptionPanel::SendNewPixelFormat};
    QSignalSpy debayerDefaultSpy{&panel, &CameraOptionPanel::SetDebayeringtoDefault};
    QSignalSpy activateSpy{&panel, &CameraOptionPanel::SendActivateSetpoint};
    QSignalSpy nucSpy{&panel, &CameraOptionPanel::SendNucModeValue};
};

// Pixels near a colour: text is drawn smoothed, so glyph pixels only come close to its colour.
int countNear(const QImage& image, const QColor& color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel is compared separately and the limit is inclusive. For yellow (255,
            // 255, 0) and a tolerance of 60, (195, 200, 60) counts and (194, 200, 60) does not.
            // The condition adds 1 or 0.
            count += std::abs(pixel.red() - color.red()) <= tolerance
                && std::abs(pixel.green() - color.green()) <= tolerance
                && std::abs(pixel.blue() - color.blue()) <= tolerance;
        }
    return count;
}

// Exact match, meant for flat grounds; a smoothed edge pixel that differs by one step in a channel
// is not counted.
int countPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// ---- the form on its own

TEST(CameraOptionsPanelForm, StartsWithTheFormsRangesTextsAndEmptyBoxes)
{
    // The form is built on a plain widget, so no code of CameraOptionPanel runs and the values
    // below are the form's own.
    QWidget top;
    Ui_CameraOptionsPanel form;
    form.setupUi(&top);

    EXPECT_EQ(top.objectName(), "CameraOptionsPanel");
    EXPECT_EQ(top.windowTitle(), "Camera Settings Panel");
    // The boxes are empty until the camera's entries arrive, and NoFocus keeps them from taking
    // the keyboard by Tab or click.
    for (QComboBox* box : {form.pixelFormatComboBox, form.cmbControlMode, form.cmbSetpointMode,
                           form.cmbSetpointSelector, form.cmbNucMode}) {
        EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    }
    // 0 to 99 is Qt's default slider range: the form gives these three no range, which later tests
    // use to recognise a slider that nothing has filled.
    for (QSlider* slider : {form.sliderGamma, form.sliderBlacklvl, form.sliderGain}) {
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 99);
    }
    // Exposure keeps this range for good; its steps are a scale onto which the camera's range is
    // mapped.
    EXPECT_EQ(form.sliderExposure->minimum(), 0);
    EXPECT_EQ(form.sliderExposure->maximum(), 1000000);
    // Positions are hundredths, so the slider covers -10.00 to 50.00 and its value of 1000 agrees
    // with the "10.0" expected in the edit below.
    EXPECT_EQ(form.sliderSetpointValue->minimum(), -1000);
    EXPECT_EQ(form.sliderSetpointValue->maximum(), 5000);
    EXPECT_EQ(form.sliderSetpointValue->value(), 1000);

    // These texts stand until real values arrive. The exposure limits are more than decoration: a
    // value typed before any range is known is clamped to them.
    const std::vector<std::pair<QLabel*, QString>> labels = {
        {form.minExposureLabel, "0"}, {form.maxExposureLabel, "40"}, {form.minGammaLabel, "0"},
        {form.maxGammaLabel, "40"}, {form.minBlacklvlLabel, "0"}, {form.maxBlacklvlLabel, "40"},
        {form.minGainLabel, "0"}, {form.maxGainLabel, "40"}, {form.minSetpointValue, "-0.0"},
        {form.maxSetpointValue, "0.0"}, {form.lblDatasetActiveDescr, "Gain 0.000, 20.000 C, 1000 us"},
        {form.lblActivateSetpoint, "Activate "}, {form.lblSetpointSelector, "Configure Temperature Setpoint"}};
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
    const std::vector<std::pair<QLineEdit*, QString>> edits = {
        {form.currentExposureLabel, "0"}, {form.currentGammaLabel, "0"}, {form.currentBlacklvlLabel, "0"},
        {form.currentGainLabel, "0"}, {form.editSetpointValue, "10.0"}, {form.editControlState, "Unknown"},
        {form.editActiveSetpoint, "-1"}};
    for (const auto& [edit, text] : edits)
        EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();

    // Both fields only report the camera's state, so the operator can neither focus nor change
    // them, unlike the set-point edit checked next.
    for (QLineEdit* state : {form.editControlState, form.editActiveSetpoint}) {
        EXPECT_FALSE(state->isEnabled());
        EXPECT_TRUE(state->isReadOnly());
    }
    EXPECT_TRUE(form.editSetpointValue->isEnabled());
    EXPECT_FALSE(form.editSetpointValue->isReadOnly());
    // The search goes through all levels of children, so the segments of the automatic mode
    // switches are covered too.
    for (QCheckBox* box : top.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(form.restoreDefaultButton->size(), QSize(20, 20));
    EXPECT_TRUE(form.restoreDefaultButton->text().isEmpty());
}

// Qt's focus chain follows the order in which widgets are created, unless it is set explicitly.
// Reordering the construction would therefore change where Tab goes, even if the picture stayed
// the same.
TEST(CameraOptionsPanelForm, BuildsItsWidgetsInTheOrderThatFocusFollows)
{
    QWidget top;
    Ui_CameraOptionsPanel form;
    form.setupUi(&top);
    // Lists direct children only, and skips layouts, which are also children of the widget but
    // take no focus.
    auto childNames = [](QWidget* parent) {
        std::vector<std::string> names;
        for (QObject* child : parent->children())
            if (child->isWidgetType())
                names.push_back(child->objectName().toStdString());
        return names;
    };
    EXPECT_EQ(childNames(form.frame),
              (std::vector<std::string>{"labelPixelFormat", "pixelFormatComboBox", "labelDebayering", "debayeringOnOff",
                                        "line_4", "labelExposure", "sliderExposure", "currentExposureLabel",
                                        "minExposureLabel", "maxExposureLabel", "autoExposureWidget", "line_3",
                                        "labelGamma", "sliderGamma", "minGammaLabel", "maxGammaLabel",
                                        "currentGammaLabel", "line_2", "labelBlacklevel", "sliderBlacklvl",
                                        "minBlacklvlLabel", "maxBlacklvlLabel", "currentBlacklvlLabel", "line",
                                        "labelGain", "sliderGain", "currentGainLabel", "minGainLabel", "maxGainLabel",
                                        "autoGainWidget"}));
    EXPECT_EQ(childNames(form.frameTemperatureControl),
              (std::vector<std::string>{"labelTemperature", "lblControlMode", "cmbControlMode", "lblControlState",
                                        "editControlState", "lblSetpointMode", "cmbSetpointMode", "lblActiveSetpoint",
                                        "editActiveSetpoint", "line_11", "sliderSetpointValue", "editSetpointValue",
                                        "minSetpointValue", "maxSetpointValue", "lblSetpointSelector",
                                        "btnActivateSetpoint", "cmbSetpointSelector", "lblActivateSetpoint",
                                        "line_12"}));
    EXPECT_EQ(childNames(form.frameNucControl),
              (std::vector<std::string>{"labelNUC", "lblDatasetActive", "lblNucMode", "cmbNucMode",
                                        "lblDatasetActiveDescr", "line_25", "line_26"}));
    // Nested widgets need a check of their own, since the list for the frame names only their
    // container.
    EXPECT_EQ(childNames(form.autoGainWidget),
              (std::vector<std::string>{"offAutoGain", "onceAutoGain", "continuousAutoGain"}));
    EXPECT_EQ(form.scrollArea->widget(), form.scrollAreaWidgetContents_4);

    // Cells that the creation order must not move.
    int row, column, rowSpan, columnSpan;
    // The call fills all four variables; only row and column are compared. Creation order and grid
    // cell are independent: the gamma edit is created after its minimum and maximum labels, yet
    // sits in row 0, column 2.
    form.gridLayout_6->getItemPosition(form.gridLayout_6->indexOf(form.btnActivateSetpoint), &row, &column, &rowSpan,
                                       &columnSpan);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(4, 2));
    form.gridLayout_8->getItemPosition(form.gridLayout_8->indexOf(form.currentGammaLabel), &row, &column, &rowSpan,
                                       &columnSpan);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(0, 2));
}

TEST(CameraOptionsPanelForm, StaysNarrowAndScrollsWhatIsTallerThanThePanel)
{
    CameraOptionPanel panel;
    // The requested width of 600 exceeds what the panel allows, so it ends at 420, while the
    // height of 400 is accepted and forces scrolling.
    panel.resize(600, 400);
    panel.show();
    // Layouts are recalculated when events are processed; without this the geometry read below
    // could be stale.
    QApplication::processEvents();
    EXPECT_EQ(panel.width(), 420);
    EXPECT_LE(panel.ui.frame->width(), 400);
    EXPECT_GT(panel.ui.scrollArea->verticalScrollBar()->maximum(), 0) << "content taller than the panel scrolls";

    // Now there is far more height than content. If the frames shared the surplus, the last one
    // would end well below 1500.
    panel.resize(416, 2400);
    QApplication::processEvents();
    EXPECT_EQ(panel.ui.widget->y(), 0) << "the spacer keeps the frames at the top";
    EXPECT_LT(panel.ui.frameNucControl->geometry().bottom(), 1500);
}

TEST(CameraOptionsPanelForm, TextsComeFromTheFormsContextInGerman)
{
    QTranslator german;
    ASSERT_TRUE(german.load(GERMAN));
    // Installed before the panel is built, so the German texts come from construction and not from
    // a language change event.
    QCoreApplication::installTranslator(&german);
    {
        // The inner scope destroys the panel before the translator is removed, so it never sees
        // the change back.
        CameraOptionPanel panel;
        EXPECT_EQ(panel.windowTitle(), QString::fromUtf8("Kameraeinstellungen"));
        EXPECT_EQ(panel.ui.labelNUC->text(), QString::fromUtf8("Ungleichförmigkeitskorrektur"));
        EXPECT_EQ(panel.ui.editControlState->text(), "Unbekannt");
        EXPECT_EQ(panel.ui.labelExposure->text(), "Belichtung") << "the panel's own context";
        // The form's own caption is "Configure Temperature Setpoint"; this is the translation of
        // the shorter text that the panel puts in its place.
        EXPECT_EQ(panel.ui.lblSetpointSelector->text(), "Temperatursollwert");
    }
    // Translators belong to the application, so one left behind would break later tests that
    // expect English, and this one is a local object.
    QCoreApplication::removeTranslator(&german);
}

// ---- sliders filled from the camera

struct SliderCase
{
    const char* name;
    // In the camera's units, as passed to SetSliders.
    double min, max, value;
    // Selects the slider; the numbers 0 to 4 follow the order used in sliderOf.
    int code;
    // What the QSlider must hold afterwards, in its integer steps.
    int sliderMin, sliderMax, position;
    const char *minText, *maxText, *valueText;
};

// GoogleTest finds this overload by argument type and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const SliderCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the panel fixture with the table, so that each row starts on a fresh panel.
class SetSlidersTable : public PanelTest, public ::testing::WithParamInterface<SliderCase>
{
};

// The array order must match the slider codes: 0 gamma, 1 gain, 2 exposure, 3 black level, 4
// set-point. The index is not checked, so pass only these.
QSlider* sliderOf(Ui_CameraOptionsPanel& ui, int code)
{
    QSlider* sliders[] = {ui.sliderGamma, ui.sliderGain, ui.sliderExposure, ui.sliderBlacklvl, ui.sliderSetpointValue};
    return sliders[code];
}

// Returns minimum, maximum and current value in that order. The first two are QLabels and the
// third is a QLineEdit, even where its name ends in Label, so callers cast by position.
std::vector<QWidget*> textsOf(Ui_CameraOptionsPanel& ui, int code)
{
    switch (code) {
    case Tarvello::Gamma:
        return {ui.minGammaLabel, ui.maxGammaLabel, ui.currentGammaLabel};
    case Tarvello::Gain:
        return {ui.minGainLabel, ui.maxGainLabel, ui.currentGainLabel};
    case Tarvello::Exposure:
        return {ui.minExposureLabel, ui.maxExposureLabel, ui.currentExposureLabel};
    case Tarvello::BlackLevel:
        return {ui.minBlacklvlLabel, ui.maxBlacklvlLabel, ui.currentBlacklvlLabel};
    // The set-point has no case of its own; a code that matches none of the others ends up here as
    // well.
    default:
        return {ui.minSetpointValue, ui.maxSetpointValue, ui.editSetpointValue};
    }
}

TEST_P(SetSlidersTable, ShowsTheRangeAndValueAndSendsNothingBack)
{
    const SliderCase& c = GetParam();
    QSlider* slider = sliderOf(ui, c.code);
    // Disabled on purpose, so that finding it enabled afterwards proves that SetSliders did it.
    slider->setEnabled(false);
    panel.SetSliders(c.min, c.max, c.value, c.code);

    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->minimum(), c.sliderMin);
    EXPECT_EQ(slider->maximum(), c.sliderMax);
    // Linear sliders take the value times 100. Exposure takes its share of the decades: 1000
    // between 10 and 1 000 000 is two of five, so 400 000.
    EXPECT_EQ(slider->value(), c.position);
    const std::vector<QWidget*> texts = textsOf(ui, c.code);
    EXPECT_EQ(qobject_cast<QLabel*>(texts[0])->text(), c.minText);
    EXPECT_EQ(qobject_cast<QLabel*>(texts[1])->text(), c.maxText);
    EXPECT_EQ(qobject_cast<QLineEdit*>(texts[2])->text(), c.valueText);
    EXPECT_TRUE(sliderSends().empty()) << "showing the camera's value must not write it back";
}

// Every comparison with it is false, so a plain range check would not catch it. The table expects
// position 0 and the text "nan".
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The odd rows guard the conversions. 0.29 * 100 is slightly below 29 in floating point, so
// truncating would give 28 where rounding gives 29. An exposure range from 0 has no logarithm and
// is divided evenly: 250 of 1000 is position 250 000. An exposure value of 0, an empty range and a
// value that is not a number all land on position 0. A gain of 1e11 would need 1e13 steps, so
// position and maximum stop at the largest int.
INSTANTIATE_TEST_SUITE_P(
    CameraOptionPanel, SetSlidersTable,
    ::testing::Values(
        SliderCase{"Gamma", 0.3, 2.8, 1.0, 0, 30, 280, 100, "0.30", "2.80", "1.00"},
        SliderCase{"GammaRoundedNotTruncated", 0.1, 4.0, 0.29, 0, 10, 400, 29, "0.10", "4.00", "0.29"},
        SliderCase{"Gain", 0.0, 48.0, 12.34, 1, 0, 4800, 1234, "0.0", "48.0", "12.3"},
        SliderCase{"BlackLevel", 0.0, 255.0, 4.0, 3, 0, 25500, 400, "0", "255", "4"},
        SliderCase{"SetPoint", -10.0, 60.0, 25.0, 4, -1000, 6000, 2500, "-10.0", "60.0", "25.0"},
        SliderCase{"ExposureLogarithmic", 10.0, 1000000.0, 1000.0, 2, 0, 1000000, 400000, "10.000", "1000000.000",
                   "1000.000"},
        SliderCase{"ExposureAtItsEnds", 10.0, 1000000.0, 1000000.0, 2, 0, 1000000, 1000000, "10.000", "1000000.000",
                   "1000000.000"},
        SliderCase{"ExposureRangeFromZeroIsEven", 0.0, 1000.0, 250.0, 2, 0, 1000000, 250000, "0.000", "1000.000",
                   "250.000"},
        SliderCase{"ExposureValueNotPositive", 10.0, 1000.0, 0.0, 2, 0, 1000000, 0, "10.000", "1000.000", "0.000"},
        SliderCase{"ExposureEmptyRange", 50.0, 50.0, 50.0, 2, 0, 1000000, 0, "50.000", "50.000", "50.000"},
        SliderCase{"ExposureNotANumber", 10.0, 1000.0, NaN, 2, 0, 1000000, 0, "10.000", "1000.000", "nan"},
        SliderCase{"GainBeyondInt", 0.0, 1e12, 1e11, 1, 0, std::numeric_limits<int>::max(),
                   std::numeric_limits<int>::max(), "0.0", "1000000000000.0", "100000000000.0"}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

// SetSliders knows the codes 0 to 4. SetUpdatedSliderValues accepts fewer: gamma (0) and black
// level (3) are ignored there, as these calls show.
TEST_F(PanelTest, UnknownSliderCodesChangeNothing)
{
    panel.SetSliders(1.0, 2.0, 1.5, 5);
    panel.SetSliders(1.0, 2.0, 1.5, -1);
    panel.SetUpdatedSliderValues(1.5, 0);
    panel.SetUpdatedSliderValues(1.5, 3);
    // 99 is still the untouched default maximum.
    EXPECT_EQ(ui.sliderGamma->maximum(), 99);
    EXPECT_EQ(ui.sliderBlacklvl->value(), 0);
    EXPECT_EQ(ui.currentGammaLabel->text(), "0");
    EXPECT_EQ(ui.currentBlacklvlLabel->text(), "0");
    EXPECT_TRUE(sliderSends().empty());
}

TEST_F(PanelTest, ExposureScaleIsKnownFromTheFirstRange)
{
    // 100 is the answer as long as no exposure range has arrived; afterwards it is the maximum of
    // that range.
    EXPECT_EQ(panel.GetMaximumAutomaticExposure(), 100);
    release(ui.sliderExposure, 300000);
    EXPECT_TRUE(sliderSends().empty()) << "no exposure range yet, so no position stands for a value";

    panel.SetSliders(10.0, 1000000.0, 1000.0, Tarvello::Exposure);
    EXPECT_EQ(panel.GetMaximumAutomaticExposure(), 1000000);
}

// ---- the operator moves a slider

TEST_F(PanelTest, ReleasedSlidersSendTheirValueOnce)
{
    // The ranges come first, because exposure positions mean nothing without one. The starting
    // values differ from the positions used below, so each release is a real move.
    panel.SetSliders(10.0, 1000000.0, 1000.0, Tarvello::Exposure);
    panel.SetSliders(0.0, 48.0, 0.0, Tarvello::Gain);
    panel.SetSliders(0.0, 255.0, 0.0, Tarvello::BlackLevel);
    panel.SetSliders(-10.0, 60.0, 20.0, Tarvello::SetPointValue);

    // The middle of a logarithmic scale is the geometric mean of its ends, here the square root of
    // 10 * 1 000 000, about 3162.278.
    release(ui.sliderExposure, 500000);
    release(ui.sliderGain, 1234);
    release(ui.sliderBlacklvl, 1200);
    release(ui.sliderSetpointValue, 3050);

    const std::vector<Send> sends = sliderSends();
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_EQ(sends.size(), 4u);
    EXPECT_NEAR(sends[0].first, std::sqrt(10.0 * 1000000.0), 1e-6);
    EXPECT_EQ(sends[0].second, Tarvello::Exposure);
    EXPECT_EQ(ui.currentExposureLabel->text(), "3162.278");
    // The camera receives both decimals although the edit shows one: position 1234 sends 12.34 and
    // displays "12.3".
    EXPECT_EQ(sends[1], Send(12.34, Tarvello::Gain));
    EXPECT_EQ(ui.currentGainLabel->text(), "12.3");
    EXPECT_EQ(sends[2], Send(12.0, Tarvello::BlackLevel));
    EXPECT_EQ(ui.currentBlacklvlLabel->text(), "12");
    EXPECT_EQ(sends[3], Send(30.5, Tarvello::SetPointValue));
    EXPECT_EQ(ui.editSetpointValue->text(), "30.5");
}

TEST_F(PanelTest, GammaSendsEveryPositionTheOperatorMovesTo)
{
    // Gamma differs from the other sliders in sending on each change of position, without waiting
    // for a release. From position 100, the arrow key adds 1 and Page Up adds 10, which gives 1.01
    // and then 1.11.
    panel.SetSliders(0.3, 2.8, 1.0, Tarvello::Gamma);
    ui.sliderGamma->setFocus();
    QTest::keyClick(ui.sliderGamma, Qt::Key_Right);
    QTest::keyClick(ui.sliderGamma, Qt::Key_PageUp);
    EXPECT_EQ(sliderSends(), (std::vector<Send>{{1.01, Tarvello::Gamma}, {1.11, Tarvello::Gamma}}));
    EXPECT_EQ(ui.currentGammaLabel->text(), "1.11");
}

// ---- the operator types a value

struct EditCase
{
    const char* name;
    int code;
    // Entered key by key and finished with Return.
    const char* typed;
    // The text left in the edit, which may be a clamped or restored value.
    const char* shown;
    // Empty when the entry must not reach the camera.
    std::vector<Send> sends;
    // Slider position after the entry, in hundredths or, for exposure, on the logarithmic scale.
    int position;
};

// Adds the typed text to the name, so a failure shows the input that caused it.
void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name << " typing \"" << c.typed << '"';
}

class EditTable : public PanelTest, public ::testing::WithParamInterface<EditCase>
{
protected:
    // Gives each slider a range and a known value. Rejected entries fall back to these: gamma
    // 1.00, gain 6.0, exposure 1000.000, black level 4, set-point 20.0.
    void SetUp() override
    {
        panel.SetSliders(0.3, 2.8, 1.0, Tarvello::Gamma);
        panel.SetSliders(0.0, 48.0, 6.0, Tarvello::Gain);
        panel.SetSliders(10.0, 1000000.0, 1000.0, Tarvello::Exposure);
        panel.SetSliders(0.0, 255.0, 4.0, Tarvello::BlackLevel);
        panel.SetSliders(-10.0, 60.0, 20.0, Tarvello::SetPointValue);
        // Counting starts here, so the rows describe the sends of the typed entry alone.
        sliderSpy.clear();
    }
};

TEST_P(EditTable, ClampsToTheShownRangeAndSendsOnce)
{
    const EditCase& c = GetParam();
    // Index 2 is the value edit in the order that textsOf returns.
    QLineEdit* edit = qobject_cast<QLineEdit*>(textsOf(ui, c.code)[2]);
    type(edit, c.typed);
    EXPECT_EQ(edit->text(), c.shown);
    // Comparing the whole list also catches a second send, which could arise when the edit moves
    // the slider and the slider reports that move in turn.
    EXPECT_EQ(sliderSends(), c.sends);
    EXPECT_EQ(sliderOf(ui, c.code)->value(), c.position);
}

// An accepted gain within the range stays as typed ("12.34"), while a limit or a restored value is
// rewritten in the display format ("48.0", "6.0"). Infinity and the unfinished "1e" count as
// invalid. Gamma is sent through its slider: 1.004 rounds to position 100, where the slider
// already stands, so nothing is sent and the edit returns to "1.00". An empty set-point is the
// exception among rejected entries: the edit stays empty instead of being restored.
INSTANTIATE_TEST_SUITE_P(
    CameraOptionPanel, EditTable,
    ::testing::Values(
        EditCase{"GainAboveRange", 1, "500", "48.0", {{48.0, 1}}, 4800},
        EditCase{"GainInRange", 1, "12.34", "12.34", {{12.34, 1}}, 1234},
        EditCase{"GainAtMinimum", 1, "0", "0.0", {{0.0, 1}}, 0},
        EditCase{"GainLettersKeepThePreviousValue", 1, "abc", "6.0", {}, 600},
        EditCase{"GainEmptyKeepsThePreviousValue", 1, "", "6.0", {}, 600},
        EditCase{"GainInfinityKeepsThePreviousValue", 1, "inf", "6.0", {}, 600},
        EditCase{"BlackLevelOnceWithoutASecondSend", 3, "12", "12", {{12.0, 3}}, 1200},
        EditCase{"BlackLevelBelowRange", 3, "-5", "0", {{0.0, 3}}, 0},
        EditCase{"ExposureMovesTheLogarithmicSlider", 2, "100000", "100000", {{100000.0, 2}}, 800000},
        EditCase{"ExposureBelowRange", 2, "1", "10.000", {{10.0, 2}}, 0},
        EditCase{"ExposureLettersKeepThePreviousValue", 2, "1e", "1000.000", {}, 400000},
        EditCase{"GammaSendsThroughItsSlider", 0, "1.5", "1.50", {{1.5, 0}}, 150},
        EditCase{"GammaBelowRange", 0, "0.1", "0.30", {{0.3, 0}}, 30},
        EditCase{"GammaUnchangedPositionSendsNothing", 0, "1.004", "1.00", {}, 100},
        EditCase{"GammaLettersKeepThePreviousValue", 0, "x", "1.00", {}, 100},
        EditCase{"SetPointTakesWhatTheSliderTook", 4, "25.5", "25.5", {{25.5, 4}}, 2550},
        EditCase{"SetPointBeyondTheSlider", 4, "99", "60.0", {{60.0, 4}}, 6000},
        EditCase{"SetPointLettersKeepThePreviousValue", 4, "warm", "20.0", {}, 2000},
        EditCase{"SetPointEmptyDoesNothing", 4, "", "", {}, 2000}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, ExposureTypedBeforeAnyRangeIsClampedToTheFormsLabels)
{
    // With no range from the camera, the form's labels "0" and "40" act as limits, so 75 becomes
    // 40 and is sent. The slider cannot follow without a scale.
    type(ui.currentExposureLabel, "75");
    EXPECT_EQ(ui.currentExposureLabel->text(), "40");
    EXPECT_EQ(sliderSends(), (std::vector<Send>{{40.0, Tarvello::Exposure}}));
    EXPECT_EQ(ui.sliderExposure->value(), 0) << "no scale to place it on";
}

TEST_F(PanelTest, ValuesFromTheAutomaticDetectionSwitchAutoModesOffAndAreClamped)
{
    panel.SetSliders(0.0, 48.0, 6.0, Tarvello::Gain);
    panel.SetSliders(10.0, 1000000.0, 1000.0, Tarvello::Exposure);
    // Only what SetValuesFromAutomatic itself sends should be counted.
    sliderSpy.clear();
    // Watches clicked and not toggled, since setChecked alone does not emit it; the switch must
    // act as if the operator had pressed it.
    QSignalSpy offExposure(ui.offAutoExposure, &QCheckBox::clicked);
    QSignalSpy offGain(ui.offAutoGain, &QCheckBox::clicked);

    panel.SetValuesFromAutomatic(2000000.0, 12.04);

    EXPECT_EQ(offExposure.count(), 1);
    EXPECT_EQ(offGain.count(), 1);
    // The exposure of 2 000 000 is cut to the range's maximum. The gain of 12.04 is sent as 12.0,
    // so the camera gets the value that the edit displays. Exposure goes first.
    EXPECT_EQ(sliderSends(), (std::vector<Send>{{1000000.0, Tarvello::Exposure}, {12.0, Tarvello::Gain}}));
    EXPECT_EQ(ui.currentExposureLabel->text(), "1000000.000");
    EXPECT_EQ(ui.currentGainLabel->text(), "12.0");
}

// ---- values polled from the camera while an automatic mode runs

TEST_F(PanelTest, PolledValuesAreShownAndNeverSentBack)
{
    panel.SetSliders(0.0, 48.0, 6.0, Tarvello::Gain);
    panel.SetSliders(10.0, 1000000.0, 1000.0, Tarvello::Exposure);
    panel.SetSliders(-10.0, 60.0, 20.0, Tarvello::SetPointValue);
    sliderSpy.clear();

    // Polled values are converted like those of SetSliders: 12.34 becomes position 1234, an
    // exposure of 100 000 becomes 4/5 of the scale, and 31.25 becomes 3125.
    panel.SetUpdatedSliderValues(12.34, Tarvello::Gain);
    panel.SetUpdatedSliderValues(100000.0, Tarvello::Exposure);
    panel.SetUpdatedSliderValues(31.25, Tarvello::SetPointValue);

    EXPECT_TRUE(sliderSends().empty());
    EXPECT_EQ(ui.sliderGain->value(), 1234);
    EXPECT_EQ(ui.currentGainLabel->text(), "12.3");
    EXPECT_EQ(ui.sliderExposure->value(), 800000);
    EXPECT_NEAR(ui.currentExposureLabel->text().toDouble(), 100000.0, 0.01);
    EXPECT_EQ(ui.sliderSetpointValue->value(), 3125);
    EXPECT_EQ(ui.editSetpointValue->text(), "31.3");

    // Whatever keeps a poll silent must be lifted again afterwards, or the operator's next move
    // would be lost.
    release(ui.sliderGain, 2000);
    EXPECT_EQ(sliderSends(), (std::vector<Send>{{20.0, Tarvello::Gain}})) << "the panel sends again after a poll";
}

struct LockCase
{
    int code;
    // A pointer to member, so a row can name a slider of the form without holding an object; it is
    // applied to the fixture's form inside the loop.
    QSlider* Ui_CameraOptionsPanel::*slider;
    // Whether the lock call acts on this slider; false only for the set-point.
    bool follows;
};

TEST_F(PanelTest, LockingTouchesOnlyTheFourCameraSliders)
{
    const LockCase cases[] = {{0, &Ui_CameraOptionsPanel::sliderGamma, true},
                              {1, &Ui_CameraOptionsPanel::sliderGain, true},
                              {2, &Ui_CameraOptionsPanel::sliderExposure, true},
                              {3, &Ui_CameraOptionsPanel::sliderBlacklvl, true},
                              {4, &Ui_CameraOptionsPanel::sliderSetpointValue, false}};
    for (const LockCase& c : cases) {
        QSlider* slider = ui.*c.slider;
        panel.LockChosenSliders(c.code, true);
        // For the set-point, locking has to leave the slider enabled, hence the negated flag.
        EXPECT_EQ(slider->isEnabled(), !c.follows) << "code " << c.code;
        panel.LockChosenSliders(c.code, false);
        // Holds for all five rows, because the set-point slider was never disabled.
        EXPECT_TRUE(slider->isEnabled());
    }
    panel.LockChosenSliders(0, true);
    EXPECT_TRUE(ui.currentGammaLabel->isEnabled()) << "the value edit stays usable";
}

// ---- pixel formats and debayering

TEST_F(PanelTest, PixelFormatsFillWithoutSendingAndDecideDebayering)
{
    // The second argument is the camera's current format. It selects the entry and decides about
    // debayering, without counting as a pick.
    panel.SetPixelFormats({"Mono8", "BayerRG8"}, "BayerRG8");
    EXPECT_EQ(ui.pixelFormatComboBox->count(), 2);
    EXPECT_EQ(ui.pixelFormatComboBox->currentIndex(), 1);
    EXPECT_TRUE(ui.debayeringOnOff->isEnabled());
    EXPECT_EQ(formatSpy.count(), 0);
    EXPECT_EQ(debayerDefaultSpy.count(), 0);

    panel.SetPixelFormats({"Mono8", "BayerRG8"}, "Mono8");
    EXPECT_EQ(ui.pixelFormatComboBox->count(), 2) << "a refill replaces the entries";
    EXPECT_EQ(ui.pixelFormatComboBox->currentIndex(), 0);
    EXPECT_FALSE(ui.debayeringOnOff->isEnabled());
    // A format that cannot be debayered asks for the default debayering state even during a fill,
    // though the format itself is not sent.
    EXPECT_EQ(debayerDefaultSpy.count(), 1);
    EXPECT_EQ(formatSpy.count(), 0);

    // A current format missing from the list leaves the first entry selected, and still nothing is
    // sent.
    panel.SetPixelFormats({"Mono8", "Mono12", "Mono12"}, "Unlisted");
    EXPECT_EQ(ui.pixelFormatComboBox->currentIndex(), 0);
    EXPECT_EQ(formatSpy.count(), 0);
}

TEST_F(PanelTest, PickingAPixelFormatSendsItAndSwitchesDebayering)
{
    panel.SetPixelFormats({"Mono8", "BayerGB8", "BayerGB12"}, "Mono8");
    // Filling with Mono8 has already sent this signal once, so it is cleared to count only the
    // picks.
    debayerDefaultSpy.clear();

    ui.pixelFormatComboBox->setCurrentIndex(1);
    EXPECT_TRUE(ui.debayeringOnOff->isEnabled());
    EXPECT_EQ(debayerDefaultSpy.count(), 0);
    // BayerGB12 is a Bayer format but not an eight-bit one, so debayering is switched off again.
    ui.pixelFormatComboBox->setCurrentIndex(2);
    EXPECT_FALSE(ui.debayeringOnOff->isEnabled());
    EXPECT_EQ(debayerDefaultSpy.count(), 1);
    // Guards the two indexed reads that follow.
    ASSERT_EQ(formatSpy.count(), 2);
    EXPECT_EQ(formatSpy.at(0).at(0).toString(), "BayerGB8");
    EXPECT_EQ(formatSpy.at(1).at(0).toString(), "BayerGB12");
}

TEST_F(PanelTest, OnlyTheFourEightBitBayerFormatsCanBeDebayered)
{
    // The check is exact: upper and lower case, a suffix such as "p", or a trailing space each
    // turn a match into a refusal.
    for (const char* format : {"BayerGR8", "BayerRG8", "BayerBG8", "BayerGB8"})
        EXPECT_TRUE(panel.CheckBayerFormat(format)) << format;
    for (const char* format : {"BayerRG12", "BayerRG8p", "bayerrg8", "BAYERRG8", "xBayerRG8", "BayerRG8 ", "BayerRG",
                               "BayerRG10", "Mono8", ""})
        EXPECT_FALSE(panel.CheckBayerFormat(format)) << format;
}

TEST_F(PanelTest, FindingAPixelFormatMatchesWholeEntriesIgnoringCase)
{
    // An empty box gives -1, the same answer as no match.
    EXPECT_EQ(panel.findPixelFormat("Mono8"), -1);
    EXPECT_FALSE(panel.BayerFormatAvailable());
    panel.SetPixelFormats({"Mono8", "BayerRG12", "BayerRG8p", "bayerrg8", "BayerGB8"}, "Mono8");

    // The argument is a regular expression that must cover the whole entry. Entries 1 and 2 fail
    // on "12" and "8p", and 3 is the first hit because case is ignored. CheckBayerFormat would
    // refuse that spelling.
    EXPECT_EQ(panel.findPixelFormat("Bayer(GR|RG|BG|GB)8"), 3);
    EXPECT_TRUE(panel.BayerFormatAvailable());
    EXPECT_EQ(panel.findPixelFormat("mono8"), 0);
    // Part of an entry is not enough, although "Mono8" begins with it.
    EXPECT_EQ(panel.findPixelFormat("Mono"), -1);
    EXPECT_EQ(panel.findPixelFormat("Bayer(GR"), -1) << "a broken pattern finds nothing";

    panel.SetPixelFormats({"Mono8", "BayerRG12"}, "Mono8");
    EXPECT_FALSE(panel.BayerFormatAvailable());
}

// ---- temperature control and NUC

TEST_F(PanelTest, TemperatureAndNucBoxesFillWithoutSendingAndSendWhatTheOperatorPicks)
{
    // Pairs a code with its box, so that the three boxes sharing one slot and one signal go
    // through the same steps.
    struct Box
    {
        int code;
        QComboBox* box;
    };
    for (const Box& b : {Box{Tarvello::SetPointSelector, ui.cmbSetpointSelector},
                         Box{Tarvello::TemperatureControlMode, ui.cmbControlMode},
                         Box{Tarvello::SetPointMode, ui.cmbSetpointMode}}) {
        // Removes the pick that the previous round made.
        comboSpy.clear();
        panel.SetUpdatedComboboxValues({"0", "1", "2"}, "1", b.code);
        EXPECT_EQ(b.box->count(), 3);
        EXPECT_EQ(b.box->currentText(), "1");
        // An empty list means that the entries stay and only the selection moves, here from "1" to
        // "2".
        panel.SetUpdatedComboboxValues({}, "2", b.code);
        EXPECT_EQ(b.box->count(), 3) << "no items keep the entries";
        EXPECT_EQ(b.box->currentText(), "2");
        // A new list with an empty current value still replaces the entries, and no selection is
        // reported.
        panel.SetUpdatedComboboxValues({"A", "B"}, "", b.code);
        EXPECT_EQ(b.box->count(), 2);
        EXPECT_TRUE(comboSends().empty()) << "code " << b.code;

        // Setting the index counts as the operator's pick, and the code that comes with it tells
        // the receiver which box it was.
        b.box->setCurrentIndex(1);
        EXPECT_EQ(comboSends(), (std::vector<std::pair<QString, int>>{{"B", b.code}}));
    }
    // Neither code belongs to one of the three boxes, so the call is ignored and the two entries
    // from the loop remain.
    panel.SetUpdatedComboboxValues({"X"}, "X", 4);
    panel.SetUpdatedComboboxValues({"X"}, "X", 8);
    EXPECT_EQ(ui.cmbSetpointSelector->count(), 2);
    EXPECT_EQ(ui.cmbControlMode->count(), 2);

    panel.SetNucModeValues({"Off", "On", "Auto"}, "On");
    EXPECT_EQ(ui.cmbNucMode->currentText(), "On");
    // With nothing to fill in and nothing to select, the box keeps its three entries.
    panel.SetNucModeValues({}, "");
    EXPECT_EQ(ui.cmbNucMode->count(), 3);
    EXPECT_EQ(nucSpy.count(), 0);
    ui.cmbNucMode->setCurrentIndex(2);
    ASSERT_EQ(nucSpy.count(), 1);
    EXPECT_EQ(nucSpy.at(0).at(0).toString(), "Auto");
    // The one recorded signal is the last pick from the loop, which no later step has cleared.
    EXPECT_EQ(comboSpy.count(), 1) << "NUC picks go their own way";

    panel.SetNucDescription("Gain 1.000, 25.000 C, 2000 us");
    EXPECT_EQ(ui.lblDatasetActiveDescr->text(), "Gain 1.000, 25.000 C, 2000 us");
}

TEST_F(PanelTest, ActivatingASetPointSendsOnceUntilTheActivationIsDone)
{
    // Shown first, because simulated mouse clicks need a visible widget.
    panel.show();
    QTest::mouseClick(ui.btnActivateSetpoint, Qt::LeftButton);
    EXPECT_TRUE(ui.btnActivateSetpoint->isChecked());
    EXPECT_EQ(activateSpy.count(), 1);

    // The button is checkable, so a second click only clears it. Sending depends on the checked
    // state and not on the click itself.
    QTest::mouseClick(ui.btnActivateSetpoint, Qt::LeftButton);
    EXPECT_FALSE(ui.btnActivateSetpoint->isChecked());
    EXPECT_EQ(activateSpy.count(), 1) << "a click that clears the box sends nothing";

    QTest::mouseClick(ui.btnActivateSetpoint, Qt::LeftButton);
    EXPECT_EQ(activateSpy.count(), 2);
    // The controller's completion signal arrives here. It unchecks the button without sending a
    // further activation, and the next click can start a new one.
    panel.ReleaseSetpointButton();
    EXPECT_FALSE(ui.btnActivateSetpoint->isChecked());
    EXPECT_EQ(activateSpy.count(), 2);

    panel.OnActiveSetpointChanged("2");
    EXPECT_EQ(ui.editActiveSetpoint->text(), "2");
}

TEST_F(PanelTest, ControlStatesOtherThanStableShowInYellow)
{
    // Taken from the other state edit, which OnControlStateChanged does not touch, so it still has
    // the style given by the form.
    const QString formStyle = ui.editActiveSetpoint->styleSheet();
    panel.OnControlStateChanged("Stable");
    EXPECT_EQ(ui.editControlState->text(), "Stable");
    EXPECT_EQ(ui.editControlState->styleSheet(), formStyle) << "the form's state-edit style";

    // A fixed size makes the amount of drawn text, and with it the pixel counts, independent of
    // the layout.
    ui.editControlState->resize(80, 28);
    const QColor yellow(255, 255, 0);
    const QColor grey(0x7d, 0x81, 0x85);
    const QImage stable = ui.editControlState->grab().toImage();
    // The wide tolerance for yellow admits smoothed glyph edges. Grey is kept narrow, so that
    // other neutral shades in the edit are not taken for text.
    EXPECT_EQ(countNear(stable, yellow, 60), 0);
    EXPECT_GT(countNear(stable, grey, 10), 5);
    // The comparison is case-sensitive, so "stable" counts as a different state and is shown in
    // yellow.
    for (const char* state : {"stable", "Unstable", "Off"}) {
        panel.OnControlStateChanged(state);
        const QImage shot = ui.editControlState->grab().toImage();
        EXPECT_GT(countNear(shot, yellow, 60), 5) << state;
        EXPECT_EQ(countNear(shot, grey, 10), 0) << state;
    }
}

TEST_F(PanelTest, OptionalFramesFollowTheCamerasFeatures)
{
    // isVisible is false for children of a window that is not shown, so without this the checks
    // for hiding would prove nothing.
    panel.show();
    EXPECT_TRUE(ui.frameTemperatureControl->isVisible());
    EXPECT_TRUE(ui.frameNucControl->isVisible());
    // Without the feature, a frame is hidden and also disabled; passing true reverses both.
    panel.InitTemperatureWidgets(false);
    panel.InitNucWidgets(false);
    EXPECT_FALSE(ui.frameTemperatureControl->isVisible());
    EXPECT_FALSE(ui.frameTemperatureControl->isEnabled());
    EXPECT_FALSE(ui.frameNucControl->isVisible());
    panel.InitNucWidgets(true);
    EXPECT_TRUE(ui.frameNucControl->isVisible());
    EXPECT_TRUE(ui.frameNucControl->isEnabled());
}

// ---- texts

TEST_F(PanelTest, ALanguageChangeReachesThePanelsTextsButNotHiddenFrames)
{
    // The panel overrides these captions of the form, which start out as "Configure Temperature
    // Setpoint" and "Activate ".
    EXPECT_EQ(ui.lblSetpointSelector->text(), "Temperature setpoint");
    EXPECT_EQ(ui.lblActivateSetpoint->text(), "Activate");
    EXPECT_EQ(ui.onceAutoGain->toolTip(), "Once");
    EXPECT_EQ(ui.cmbNucMode->toolTip(), "Select NUC mode");

    // Must come before the translator, since whether the frame is hidden is looked at when the
    // language change arrives.
    panel.InitNucWidgets(false);
    QTranslator german;
    ASSERT_TRUE(german.load(GERMAN));
    QCoreApplication::installTranslator(&german);
    QCoreApplication::processEvents(); // the application posts the change to its windows

    EXPECT_EQ(ui.labelOptions->text(), "Einstellungen");
    EXPECT_EQ(ui.labelGain->text(), QString::fromUtf8("Verstärkung"));
    EXPECT_EQ(ui.continuousAutoExposure->toolTip(), "Kontinuierlich");
    EXPECT_EQ(ui.restoreDefaultButton->toolTip(),
              QString::fromUtf8("<b>Zurücksetzen</b> <br/> <span style='color:gray;'>Auf Standardwerte "
                                "zurücksetzen</span>"));
    // Shows that the panel's own captions are applied again after those of the form; otherwise the
    // form's wording would come back.
    EXPECT_EQ(ui.lblSetpointSelector->text(), "Temperatursollwert");
    EXPECT_EQ(ui.btnActivateSetpoint->toolTip(), QString::fromUtf8("Gewählten Sollwert aktivieren"));
    EXPECT_EQ(ui.lblNucMode->text(), "NUC Mode") << "the hidden NUC frame keeps its captions";
    EXPECT_EQ(ui.cmbNucMode->toolTip(), "Select NUC mode");

    QCoreApplication::removeTranslator(&german);
    // Removing a translator posts the change as well, so events have to run once more before the
    // English texts return.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.labelOptions->text(), "Settings");
}

TEST_F(PanelTest, OnlyALanguageChangeEventReappliesTheTexts)
{
    // Marker texts that no translation would produce: if they survive, the texts were not applied
    // again.
    ui.labelOptions->setText("x");
    ui.offAutoGain->setToolTip("y");
    QEvent enabled(QEvent::EnabledChange);
    // Called directly, so that the result depends on this one event and not on the event loop.
    panel.changeEvent(&enabled);
    EXPECT_EQ(ui.labelOptions->text(), "x");
    EXPECT_EQ(ui.offAutoGain->toolTip(), "y");

    QEvent language(QEvent::LanguageChange);
    panel.changeEvent(&language);
    // No translator is installed here, so the texts return to their English source.
    EXPECT_EQ(ui.labelOptions->text(), "Settings");
    EXPECT_EQ(ui.offAutoGain->toolTip(), "Off");
}

// ---- the look

TEST_F(PanelTest, DarkColumnWithAHeaderBarAndRedCheckedSwitches)
{
    // Fills the controls with plausible values, so that the grabbed picture shows the panel as it
    // looks in use.
    panel.SetPixelFormats({"Mono8", "BayerRG8"}, "BayerRG8");
    panel.SetSliders(0.3, 2.8, 1.0, Tarvello::Gamma);
    panel.SetSliders(0.0, 48.0, 6.0, Tarvello::Gain);
    panel.SetSliders(10.0, 1000000.0, 1000.0, Tarvello::Exposure);
    panel.SetSliders(0.0, 255.0, 4.0, Tarvello::BlackLevel);
    panel.SetSliders(-10.0, 60.0, 20.0, Tarvello::SetPointValue);
    panel.SetUpdatedComboboxValues({"Off", "On"}, "On", Tarvello::TemperatureControlMode);
    panel.SetUpdatedComboboxValues({"Manual", "Auto"}, "Auto", Tarvello::SetPointMode);
    panel.SetUpdatedComboboxValues({"0", "1"}, "0", Tarvello::SetPointSelector);
    panel.SetNucModeValues({"Off", "On"}, "On");
    panel.OnControlStateChanged("Stable");
    // Setting the state directly is enough for painting and does not count as a click.
    ui.continuousAutoGain->setChecked(true);
    ui.offAutoExposure->setChecked(true);
    panel.resize(416, 1208);
    panel.show();
    QApplication::processEvents();

    const QImage shot = panel.grab().toImage();
    // With this variable set, the picture is also written to that directory for viewing. The
    // checks below do not depend on it.
    if (!qEnvironmentVariableIsEmpty("TARVELLO_GRAB_DIR"))
        shot.save(qEnvironmentVariable("TARVELLO_GRAB_DIR") + "/CameraOptionPanel.png");

    // Positions are given relative to the inner widget and mapped to the panel, because the image
    // covers the whole panel.
    EXPECT_EQ(shot.pixelColor(ui.widget->mapTo(&panel, QPoint(200, 5))), QColor("#4d4e4f")) << "header bar";
    EXPECT_EQ(shot.pixelColor(ui.frame->mapTo(&panel, QPoint(2, 2))), QColor("#333333")) << "panel ground";

    const QRect gain(ui.continuousAutoGain->mapTo(&panel, QPoint(0, 0)), ui.continuousAutoGain->size());
    // A third of the area is enough, which leaves room for whatever is drawn on top of the ground.
    EXPECT_GT(countPixels(shot.copy(gain), QColor("#ff3333")), gain.width() * gain.height() / 3)
        << "a checked segment turns red";
    const QRect once(ui.onceAutoGain->mapTo(&panel, QPoint(0, 0)), ui.onceAutoGain->size());
    // The neighbouring segment must have none of it, which also proves that the red does not spill
    // over.
    EXPECT_EQ(countPixels(shot.copy(once), QColor("#ff3333")), 0);
    const QRect debayer(ui.debayeringOnOff->mapTo(&panel, QPoint(0, 0)), ui.debayeringOnOff->size());
    EXPECT_EQ(countPixels(shot.copy(debayer), QColor("#ff3333")), 0) << "an unchecked switch is not red";
}

TEST_F(PanelTest, DisabledHoveredAndCheckedControlsChangeTheirGround)
{
    panel.SetPixelFormats({"Mono8", "BayerRG8"}, "BayerRG8");
    panel.resize(416, 1208);
    panel.show();
    QApplication::processEvents();
    // Sampled in the whole panel, so that translucent grounds show over what lies beneath them.
    auto groundOf = [this](QWidget* widget) {
        // Samples two pixels from the left edge at half height, away from centred content.
        return panel.grab().toImage().pixelColor(widget->mapTo(&panel, QPoint(2, widget->height() / 2)));
    };
    // Light pixels left of the drop-down button, where the entry's text is drawn.
    auto textPixels = [this](QComboBox* box) {
        // Cuts 30 pixels from the right, so that the light arrow of the button is not counted as
        // text.
        const QRect area(box->mapTo(&panel, QPoint(0, 0)), QSize(box->width() - 30, box->height()));
        const QImage image = panel.grab().toImage().copy(area);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) > 150;
        return count;
    };
    // An alpha of 60 out of 255 gives 90 * 0.235 + 51 * 0.765, which is about 60 in each channel.
    const QColor translucentGrey(60, 60, 60); // rgba(90,90,90,60) over #333333

    QComboBox* box = ui.pixelFormatComboBox;
    EXPECT_EQ(groundOf(box), QColor(37, 38, 39));
    EXPECT_GT(textPixels(box), 10);
    box->setEnabled(false);
    EXPECT_EQ(groundOf(box), translucentGrey);
    EXPECT_EQ(textPixels(box), 0) << "a disabled box hides its text";

    QCheckBox* debayer = ui.debayeringOnOff;
    EXPECT_EQ(groundOf(debayer), QColor("#333333"));
    // Moving the simulated mouse over the switch triggers its hover style, which the next grab
    // then contains.
    QTest::mouseMove(debayer, QPoint(4, 4));
    EXPECT_EQ(groundOf(debayer), QColor(139, 140, 142)) << "an unchecked switch under the mouse";
    // The mouse leaves the switch first, or the hover style could mix with the checked one
    // measured next.
    QTest::mouseMove(ui.labelOptions);
    debayer->setChecked(true);
    EXPECT_EQ(groundOf(debayer), QColor("#ff3333"));
    // Unchecked again before disabling, so that the grey belongs to the disabled state alone.
    debayer->setChecked(false);
    debayer->setEnabled(false);
    EXPECT_EQ(groundOf(debayer), translucentGrey);

    QPushButton* restore = ui.restoreDefaultButton;
    // The button has no ground of its own at rest, so the sample yields the colour of the header
    // bar.
    EXPECT_EQ(groundOf(restore), QColor("#4d4e4f")) << "the header shows through";
    QTest::mouseMove(restore);
    EXPECT_EQ(groundOf(restore), QColor(128, 128, 128));
}

} // namespace
