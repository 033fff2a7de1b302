/*
 * Drives the threshold and exposure page through its widgets and getters and checks that fields,
 * sliders, labels and returned values agree. The bit depth and pixel count given at construction
 * fix the threshold and defect limit ranges; exposure and gain ranges come from later calls. Input
 * arrives on two main paths, a text reported as finished (Type) and a slider handle let go
 * (Release), while some tests send real key and mouse events. The exposure tests share a fixture
 * spanning six powers of ten, so the logarithmic positions can be worked out by hand.
 */
#include "Source/TresholdExposureWidget.h"

#include "QStringPrinter.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Reads the top left pixel as the colour of the whole swatch. A missing pixmap is reported with
// EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
// one.
QColor SwatchColour(const TresholdExposureWidget& page)
{
    const QPixmap swatch = page.ui.tresholdLabel->pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(swatch.isNull());
    return swatch.isNull() ? QColor() : swatch.toImage().pixelColor(0, 0);
}

// setText does not emit editingFinished, so it is emitted here, as Return or a loss of focus would
// do. Neither focus nor a visible window is needed.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// The operator lets go of a slider's handle at its current position.
void Release(QSlider* slider)
{
    // sliderReleased is emitted only on the change from down to up, so the handle has to be
    // pressed first.
    slider->setSliderDown(true);
    slider->setSliderDown(false);
}

// maxThreshold is 2^bitDepth - 1, so 12 bits give 4095. defectLimit is 0.5 percent of the pixels,
// rounded down: 2448 * 2048 = 5013504 pixels give 25067.52, hence 25067, and 24 pixels give 0.12,
// hence 0.
struct PageCase
{
    int bitDepth;
    int pixelCount;
    int maxThreshold;
    int defectLimit;
};

class PageConstruction : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(PageConstruction, SetsThresholdRangeSwatchAndDefaultLimit)
{
    const PageCase c = GetParam();
    TresholdExposureWidget page(nullptr, c.bitDepth, c.pixelCount);

    EXPECT_TRUE(page.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(page.ui.sliderTreshold->minimum(), 0);
    EXPECT_EQ(page.ui.sliderTreshold->maximum(), c.maxThreshold);
    EXPECT_EQ(page.ui.maxTresholdLabel->text(), QString::number(c.maxThreshold));
    // The threshold starts at 40 unless the range ends earlier; at one bit it starts at 1.
    const int threshold = std::min(40, c.maxThreshold);
    EXPECT_EQ(page.ui.sliderTreshold->value(), threshold);
    EXPECT_EQ(page.ui.currentTresholdLabel->text(), QString::number(threshold));

    EXPECT_EQ(page.ui.sliderDefectLimit->minimum(), 0);
    EXPECT_EQ(page.ui.sliderDefectLimit->maximum(), c.pixelCount);
    EXPECT_EQ(page.ui.maxDefectLimitLabel->text(), QString::number(c.pixelCount));
    EXPECT_EQ(page.GetDefectLimitValue(), c.defectLimit);
    EXPECT_EQ(page.ui.defectLimitLabel->text(), QString::number(c.defectLimit));

    // isHidden reports the label's own state, although the page is not shown here; isVisible would
    // be false either way.
    EXPECT_TRUE(page.ui.exposureWarningLabel->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Table, PageConstruction,
    ::testing::Values(PageCase{8, 2448 * 2048, 255, 25067}, PageCase{8, 200, 255, 1}, PageCase{8, 24, 255, 0},
        PageCase{8, 0, 255, 0}, PageCase{12, 1000, 4095, 5}, PageCase{1, 1000000, 1, 5000}));

TEST(TresholdExposureWidget, SwatchShowsTheThresholdGreyOpaqueAtEightBits)
{
    TresholdExposureWidget page(nullptr, 8, 100);
    EXPECT_EQ(SwatchColour(page), QColor(40, 40, 40, 255));
    page.ui.sliderTreshold->setValue(200);
    EXPECT_EQ(page.ui.currentTresholdLabel->text(), "200");
    EXPECT_EQ(SwatchColour(page), QColor(200, 200, 200, 255));
}

TEST(TresholdExposureWidget, SwatchScalesDeeperLevelsIntoAColour)
{
    TresholdExposureWidget page(nullptr, 12, 100);
    page.ui.sliderTreshold->setValue(4095);
    EXPECT_EQ(SwatchColour(page), QColor(255, 255, 255, 255));
    // Levels are scaled by 255 / 4095 and cut off: 2048 * 255 / 4095 = 127.53 gives 127. Dropping
    // the low four bits would give 128, so this value tells the two ways apart.
    page.ui.sliderTreshold->setValue(2048);
    EXPECT_EQ(SwatchColour(page), QColor(127, 127, 127, 255));
}

struct TypedThreshold
{
    const char* typed;
    const char* shown;
    int value;
};

class ThresholdTyping : public ::testing::TestWithParam<TypedThreshold>
{
};

TEST_P(ThresholdTyping, IsLimitedToTheShownRange)
{
    const TypedThreshold c = GetParam();
    TresholdExposureWidget page(nullptr, 8, 100);
    Type(page.ui.currentTresholdLabel, c.typed);
    EXPECT_EQ(page.ui.currentTresholdLabel->text(), c.shown);
    EXPECT_EQ(page.ui.sliderTreshold->value(), c.value);
    EXPECT_EQ(SwatchColour(page), QColor(c.value, c.value, c.value, 255));
}

// A number beyond the range takes the nearer end. Text that is no number, and an empty field,
// count as 0, and that 0 is written back to the field.
INSTANTIATE_TEST_SUITE_P(Table, ThresholdTyping,
    ::testing::Values(TypedThreshold{"100", "100", 100}, TypedThreshold{"-5", "0", 0}, TypedThreshold{"0", "0", 0},
        TypedThreshold{"300", "255", 255}, TypedThreshold{"255", "255", 255}, TypedThreshold{"abc", "0", 0},
        TypedThreshold{"", "0", 0}));

// A range of 10 to 10000000 over 1000000 slider steps, with 1000 as the current exposure. The
// constructor does the setup, so the parameterised fixtures derived from it start in the same
// state.
class ExposurePage : public ::testing::Test
{
protected:
    ExposurePage()
        : page(nullptr, 8, 1000)
    {
        page.SetExposureSliderValues(10.0, 10000000.0, 1000.0, 1000000);
    }

    TresholdExposureWidget page;
};

TEST_F(ExposurePage, RangeLabelsSliderAndCurrentValue)
{
    EXPECT_EQ(page.ui.minExposureLabel->text(), "10.000");
    EXPECT_EQ(page.ui.maxExposureLabel->text(), "10000000.000");
    EXPECT_EQ(page.ui.currentExposureLabel->text(), "1000");
    EXPECT_EQ(page.GetMaxExposurePosition(), 1000000);
    // The exact exposure is kept apart from the slider: reading it back from the whole step 333333
    // would give about 999.995.
    EXPECT_DOUBLE_EQ(page.GetExposureValue(), 1000.0);
    // ln(1000 / 10) / ln(10000000 / 10) of the way: a third.
    EXPECT_NEAR(page.ui.sliderExposure->value(), 333333, 1);
    EXPECT_TRUE(page.ui.sliderExposure->isEnabled());
}

// The exposure at a position is 10 * 1000000^(position / 1000000): halfway 10 * 1000 = 10000, a
// quarter of the way 10 * 31.6228 = 316.228. A moved slider changes the exposure only once it is
// released, so a Release comes before each reading.
TEST_F(ExposurePage, ReleasedSliderPositionIsLogarithmic)
{
    page.ui.sliderExposure->setValue(500000);
    Release(page.ui.sliderExposure);
    EXPECT_NEAR(page.GetExposureValue(), 10000.0, 1e-6);
    EXPECT_EQ(page.ui.currentExposureLabel->text(), "10000.000");

    page.ui.sliderExposure->setValue(250000);
    Release(page.ui.sliderExposure);
    EXPECT_EQ(page.ui.currentExposureLabel->text(), "316.228");

    page.ui.sliderExposure->setValue(0);
    Release(page.ui.sliderExposure);
    EXPECT_NEAR(page.GetExposureValue(), 10.0, 1e-9);
    page.ui.sliderExposure->setValue(1000000);
    Release(page.ui.sliderExposure);
    EXPECT_NEAR(page.GetExposureValue(), 10000000.0, 1e-3);
}

TEST_F(ExposurePage, KeyboardMovesTheSliderAloneUntilReleased)
{
    page.show();
    page.ui.sliderExposure->setFocus();
    const int before = page.ui.sliderExposure->value();
    QTest::keyClick(page.ui.sliderExposure, Qt::Key_PageUp);
    // Stops here if the key did not move the slider; the unchanged field below would then prove
    // nothing.
    ASSERT_NE(page.ui.sliderExposure->value(), before);
    EXPECT_EQ(page.ui.currentExposureLabel->text(), "1000");
    EXPECT_DOUBLE_EQ(page.GetExposureValue(), 1000.0);

    Release(page.ui.sliderExposure);
    EXPECT_NE(page.ui.currentExposureLabel->text(), "1000");
    EXPECT_GT(page.GetExposureValue(), 1000.0);
}

struct TypedExposure
{
    const char* typed;
    const char* shown;
    double exposure;
};

class ExposureTyping : public ExposurePage, public ::testing::WithParamInterface<TypedExposure>
{
};

TEST_P(ExposureTyping, IsLimitedToTheShownRange)
{
    const TypedExposure c = GetParam();
    Type(page.ui.currentExposureLabel, c.typed);
    EXPECT_EQ(page.ui.currentExposureLabel->text(), c.shown);
    EXPECT_DOUBLE_EQ(page.GetExposureValue(), c.exposure);
    // The inverse of the slider's formula, taken from the expected exposure: 5000 gives ln(500) /
    // ln(1000000) * 1000000 = 449828. One step of tolerance allows for the whole position.
    const double expectedPosition = std::log(c.exposure / 10.0) / std::log(1000000.0) * 1000000;
    EXPECT_NEAR(page.ui.sliderExposure->value(), expectedPosition, 1.0);
}

// A number inside the range keeps its text, while a value taken from an end is written with three
// decimals, so even "10" turns into "10.000". Text that is no finite number falls to the minimum,
// which is why "inf" ends at 10 and 20000000 at the maximum.
INSTANTIATE_TEST_SUITE_P(Table, ExposureTyping,
    ::testing::Values(TypedExposure{"5000", "5000", 5000.0}, TypedExposure{"3", "10.000", 10.0},
        TypedExposure{"", "10.000", 10.0}, TypedExposure{"abc", "10.000", 10.0}, TypedExposure{"nan", "10.000", 10.0},
        TypedExposure{"10", "10.000", 10.0}, TypedExposure{"20000000", "10000000.000", 10000000.0},
        TypedExposure{"inf", "10.000", 10.0}));

struct Warning
{
    const char* typed;
    int seconds; // 0: no warning
};

class ExposureWarning : public ExposurePage, public ::testing::WithParamInterface<Warning>
{
};

// The limit itself does not warn: 1000000 stays quiet, 1000001 warns. The expected seconds fit
// four times the exposure in whole seconds: 2500000 gives 10, and 1300000 gives 5.2, shown as 5.
TEST_P(ExposureWarning, ShowsTheExpectedDurationAboveOneSecond)
{
    const Warning c = GetParam();
    Type(page.ui.currentExposureLabel, c.typed);
    if (c.seconds == 0) {
        EXPECT_TRUE(page.ui.exposureWarningLabel->isHidden());
        EXPECT_TRUE(page.ui.exposureWarningLabel->text().isEmpty());
    } else {
        EXPECT_FALSE(page.ui.exposureWarningLabel->isHidden());
        EXPECT_EQ(page.ui.exposureWarningLabel->text(),
            QString("Warning, too high exposure! Detection will take ca. %1 seconds").arg(c.seconds));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExposureWarning,
    ::testing::Values(Warning{"2500000", 10}, Warning{"1300000", 5}, Warning{"1000000", 0}, Warning{"1000001", 4},
        Warning{"999", 0}));

TEST_F(ExposurePage, WarningGoesAwayWhenTheExposureComesDown)
{
    Type(page.ui.currentExposureLabel, "5000000");
    ASSERT_FALSE(page.ui.exposureWarningLabel->isHidden());
    page.ui.sliderExposure->setValue(0);
    Release(page.ui.sliderExposure);
    EXPECT_TRUE(page.ui.exposureWarningLabel->isHidden());
}

// Ranges without a logarithmic scale: a minimum of zero or below has no logarithm, a maximum not
// above the minimum leaves no distance to divide by, and zero steps leave no positions.
struct BadRange
{
    double min;
    double max;
    int steps;
};

class InvalidExposureRange : public ::testing::TestWithParam<BadRange>
{
};

TEST_P(InvalidExposureRange, SwitchesTheControlOffAndKeepsTheCurrentExposure)
{
    const BadRange c = GetParam();
    TresholdExposureWidget page(nullptr, 8, 1000);
    page.SetExposureSliderValues(c.min, c.max, 2000.0, c.steps);
    EXPECT_FALSE(page.ui.sliderExposure->isEnabled());
    EXPECT_FALSE(page.ui.currentExposureLabel->isEnabled());
    EXPECT_DOUBLE_EQ(page.GetExposureValue(), 2000.0);

    // Disabling a widget stops the operator's input but not signals emitted from code, so the
    // page's handlers can still run here and must leave the exposure alone.
    Release(page.ui.sliderExposure);
    Type(page.ui.currentExposureLabel, "50");
    EXPECT_DOUBLE_EQ(page.GetExposureValue(), 2000.0);

    page.SetExposureSliderValues(10.0, 100000.0, 2000.0, 1000);
    EXPECT_TRUE(page.ui.sliderExposure->isEnabled());
    EXPECT_TRUE(page.ui.currentExposureLabel->isEnabled());
    EXPECT_DOUBLE_EQ(page.GetExposureValue(), 2000.0);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidExposureRange,
    ::testing::Values(BadRange{0.0, 1000.0, 1000}, BadRange{-5.0, 1000.0, 1000}, BadRange{100.0, 100.0, 1000},
        BadRange{100.0, 50.0, 1000}, BadRange{10.0, 1000.0, 0}));

// QSlider holds whole numbers, so the gain is stored times 100: 6.3 is position 630.
TEST(TresholdExposureWidget, GainSliderInHundredths)
{
    TresholdExposureWidget page(nullptr, 8, 1000);
    page.SetGainSliderValues(0.0, 24.0, 6.3);
    EXPECT_EQ(page.ui.sliderGain->minimum(), 0);
    EXPECT_EQ(page.ui.sliderGain->maximum(), 2400);
    EXPECT_EQ(page.ui.sliderGain->value(), 630);
    EXPECT_EQ(page.ui.minGainLabel->text(), "0.0");
    EXPECT_EQ(page.ui.maxGainLabel->text(), "24.0");
    EXPECT_EQ(page.ui.currentGainLabel->text(), "6.3");
    EXPECT_DOUBLE_EQ(page.GetGainValue(), 6.3);

    page.ui.sliderGain->setValue(1234);
    Release(page.ui.sliderGain);
    EXPECT_DOUBLE_EQ(page.GetGainValue(), 12.34);
    // The field rounds to one decimal, while the gain keeps the hundredths of the slider.
    EXPECT_EQ(page.ui.currentGainLabel->text(), "12.3");
}

struct TypedGain
{
    const char* typed;
    int slider;
    double gain;
    const char* shown; // what the field shows afterwards
    bool refused;      // the text is no gain: a word under the field, Start disabled
};

// GoogleTest finds this overload beside the type and prints the typed text instead of the struct's
// bytes.
void PrintTo(const TypedGain& c, std::ostream* out)
{
    *out << '"' << c.typed << '"';
}

class GainTyping : public ::testing::TestWithParam<TypedGain>
{
};

// The field shows the gain a run takes: a number beyond the camera's range is brought into it, and text that is no
// number is refused with a word and leaves the gain as it was.
TEST_P(GainTyping, FieldShowsTheGainARunTakesOrRefusesTheText)
{
    const TypedGain c = GetParam();
    TresholdExposureWidget page(nullptr, 8, 1000);
    page.SetGainSliderValues(1.0, 24.0, 6.3);
    Type(page.ui.currentGainLabel, c.typed);
    EXPECT_EQ(page.ui.sliderGain->value(), c.slider);
    EXPECT_DOUBLE_EQ(page.GetGainValue(), c.gain);
    EXPECT_EQ(page.ui.currentGainLabel->text(), c.shown);
    // The page is not shown here, so isVisible would be false in either case; isVisibleTo asks
    // what would be seen if it were.
    EXPECT_EQ(page.ui.gainInvalidLabel->isVisibleTo(&page), c.refused);
    EXPECT_EQ(page.ui.gainInvalidLabel->text(), c.refused ? "Gain must be a number." : "");
    EXPECT_EQ(page.ui.startDetectionButton->isEnabled(), !c.refused);
}

// With a range of 1 to 24, 0.5 rises to 1. 1e300 has to be limited before it becomes a slider
// position, since no int holds it times 100. "7,5" is refused and not read as 7 or 75, and "inf"
// is no number here and not merely too large.
INSTANTIATE_TEST_SUITE_P(Table, GainTyping,
    ::testing::Values(TypedGain{"12.5", 1250, 12.5, "12.5", false}, TypedGain{"24", 2400, 24.0, "24", false},
        TypedGain{"30", 2400, 24.0, "24", false}, TypedGain{"0.5", 100, 1.0, "1", false},
        TypedGain{"1e300", 2400, 24.0, "24", false}, TypedGain{"abc", 630, 6.3, "abc", true},
        TypedGain{"", 630, 6.3, "", true}, TypedGain{"nan", 630, 6.3, "nan", true},
        TypedGain{"inf", 630, 6.3, "inf", true}, TypedGain{"7,5", 630, 6.3, "7,5", true}));

// Typed key by key, as the operator does: the refusal comes and goes with the text, without the field losing its
// focus, and leaving the page puts back the gain a run takes.
TEST(TresholdExposureWidget, GainTextIsCheckedAsItIsTyped)
{
    TresholdExposureWidget page(nullptr, 8, 1000);
    page.SetGainSliderValues(0.0, 24.0, 6.3);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QLineEdit* field = page.ui.currentGainLabel;
    field->setFocus();
    field->selectAll();
    // The first key replaces the selected text. The two checks below come before Return, so the
    // page has to react to the text changing and not to the end of editing.
    QTest::keyClicks(field, "abc");
    EXPECT_TRUE(page.ui.gainInvalidLabel->isVisible());
    EXPECT_FALSE(page.ui.startDetectionButton->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_DOUBLE_EQ(page.GetGainValue(), 6.3);

    field->selectAll();
    QTest::keyClicks(field, "7.5");
    EXPECT_FALSE(page.ui.gainInvalidLabel->isVisible());
    EXPECT_TRUE(page.ui.startDetectionButton->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(page.GetGainValue(), 7.5);

    field->selectAll();
    QTest::keyClicks(field, "x");
    ASSERT_FALSE(page.ui.startDetectionButton->isEnabled());
    // 7.5 is the last gain that was taken, so it is what comes back, not the 6.3 the page began
    // with. Message and disabled button must go with the refused text, or Start would stay blocked
    // over a valid gain.
    QTest::mouseClick(page.ui.backButton, Qt::LeftButton);
    EXPECT_EQ(field->text(), "7.5");
    EXPECT_FALSE(page.ui.gainInvalidLabel->isVisible());
    EXPECT_TRUE(page.ui.startDetectionButton->isEnabled());
    EXPECT_DOUBLE_EQ(page.GetGainValue(), 7.5);
}

// Pressing Start while a field still holds typed text (its editing not finished) runs with what the fields show.
TEST(TresholdExposureWidget, StartTakesWhatTheFieldsShow)
{
    TresholdExposureWidget page(nullptr, 8, 1000);
    page.SetExposureSliderValues(10.0, 100000.0, 2000.0, 1000);
    page.SetGainSliderValues(0.0, 24.0, 6.3);
    QSignalSpy started(page.ui.startDetectionButton, &QPushButton::clicked);
    int threshold = -1;
    double exposure = -1.0;
    double gain = -1.0;
    // As the detection dialog reads the page when a run starts.
    QObject::connect(page.ui.startDetectionButton, &QPushButton::clicked, [&] {
        // Read inside the clicked signal and not after the click returns: the typed texts must be
        // taken over by the time this slot runs, or a run would start with the old values.
        threshold = page.ui.sliderTreshold->value();
        exposure = page.GetExposureValue();
        gain = page.GetGainValue();
    });
    for (auto typed : {std::make_pair(page.ui.currentTresholdLabel, "60"),
                       std::make_pair(page.ui.currentExposureLabel, "5000"),
                       std::make_pair(page.ui.currentGainLabel, "30"), std::make_pair(page.ui.defectLimitLabel, "7")})
    {
        // Keys alone, without Return or Type, so nothing here reports the editing as finished
        // before the click.
        typed.first->selectAll();
        QTest::keyClicks(typed.first, typed.second);
    }
    QTest::mouseClick(page.ui.startDetectionButton, Qt::LeftButton);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(threshold, 60);
    EXPECT_DOUBLE_EQ(exposure, 5000.0);
    EXPECT_DOUBLE_EQ(gain, 24.0);
    EXPECT_EQ(page.ui.currentGainLabel->text(), "24");
    EXPECT_EQ(page.GetDefectLimitValue(), 7);
}

TEST(TresholdExposureWidget, DefectLimitFieldShowsTheLimitThatIsApplied)
{
    TresholdExposureWidget page(nullptr, 8, 1000);
    page.show();
    page.ui.sliderDefectLimit->setFocus();
    QTest::keyClick(page.ui.sliderDefectLimit, Qt::Key_PageUp);
    // The starting limit is 0.5 percent of 1000 pixels, hence 5. A key press changes this limit
    // and its field at once, whereas the exposure slider waits for its release.
    ASSERT_NE(page.GetDefectLimitValue(), 5);
    EXPECT_EQ(page.ui.defectLimitLabel->text(), QString::number(page.GetDefectLimitValue()));

    Type(page.ui.defectLimitLabel, "700");
    EXPECT_EQ(page.GetDefectLimitValue(), 700);
    EXPECT_EQ(page.ui.defectLimitLabel->text(), "700");

    Type(page.ui.defectLimitLabel, "5000");
    EXPECT_EQ(page.GetDefectLimitValue(), 1000);
    EXPECT_EQ(page.ui.defectLimitLabel->text(), "1000");

    // Unlike in the threshold field, such text does not count as 0: the limit of the step before
    // stays and replaces the text.
    Type(page.ui.defectLimitLabel, "many");
    EXPECT_EQ(page.GetDefectLimitValue(), 1000);
    EXPECT_EQ(page.ui.defectLimitLabel->text(), "1000");
}

} // namespace
