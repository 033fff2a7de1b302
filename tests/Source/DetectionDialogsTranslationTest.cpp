/*
 * Installs the German translation and checks that labels of the detection dialog's pages and
 * entries of the defect kind selectors no longer show their English text. The translator is
 * installed before a test builds its dialogs, so texts looked up during construction are already
 * German. It is removed after each test, so later tests in the same process do not inherit it.
 */
#include "Source/AddDialog.h"
#include "Source/AutomaticDetectorDialog.h"
#include "Source/AutomaticDetectorLoader.h"
#include "Source/AutomaticDetectorStarter.h"
#include "Source/EditPixelDialog.h"
#include "Source/TreeModel.h"
#include "Source/TresholdExposureWidget.h"

#include "QStringPrinter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The empty check is needed because an empty text would also lack the English words.
void ExpectGerman(const QString& shown, const QString& english)
{
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(english)) << shown.toStdString();
}

// The forms and texts of the detection and defect dialogs all reach the German translation.
class GermanDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed load ends SetUp with a fatal failure, and GoogleTest then skips the test body.
        ASSERT_TRUE(translator.load(":/translations/translations/german.qm"));
        QCoreApplication::installTranslator(&translator);
    }

    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    QTranslator translator;
};

TEST_F(GermanDialogs, DetectionDialogPagesAndResults)
{
    TreeModel model;
    AutomaticDetectorDialog dialog(nullptr, &model, "Mono8", 6, 4, {0});
    auto* starter = dialog.findChild<AutomaticDetectorStarter*>();
    auto* settings = dialog.findChild<TresholdExposureWidget*>();
    auto* loader = dialog.findChild<AutomaticDetectorLoader*>();
    ExpectGerman(starter->ui.startButton->text(), "Start detection");
    ExpectGerman(starter->ui.contentLabel->text(), "Cover camera or lens");
    ExpectGerman(settings->ui.labelDefectLimit->text(), "Defect limit");
    ExpectGerman(loader->ui.stopDetectionButton->text(), "Stop detection");

    settings->SetExposureSliderValues(10, 10000000, 2500000, 100);
    ExpectGerman(settings->ui.exposureWarningLabel->text(), "Warning, too high exposure!");
    // The number must still appear within the translated sentence.
    EXPECT_TRUE(settings->ui.exposureWarningLabel->text().contains(" 10 "));

    dialog.OnStartClick();
    dialog.OnStopDetectClick();
    ExpectGerman(loader->ui.headerLabel->text(), "Detection is cancelled");
}

TEST_F(GermanDialogs, DefectKindsOfBothDialogs)
{
    // Entry 1 belongs to the second kind in the list, 5.
    AddDialog add(nullptr, 10, 8, {0, 5});
    ExpectGerman(add.findChild<QComboBox*>("comboBox")->itemText(1), "Row Defect");
    EditPixelDialog edit(nullptr, 1, 0, 0, 10, 8, 1, 2);
    ExpectGerman(edit.findChild<QComboBox*>("comboBox")->itemText(0), "Pixel Column Defect");
}

} // namespace
