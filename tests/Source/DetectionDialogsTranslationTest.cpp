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

// The forms and texts of the detection and defect dialogs all reach the German translation.
class GermanDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
    EXPECT_EQ(starter->ui.startButton->text(), "Erkennung starten");
    EXPECT_TRUE(starter->ui.contentLabel->text().contains("Kamera oder Objektiv abdecken"));
    EXPECT_EQ(settings->ui.labelDefectLimit->text(), "Defektgrenze");
    EXPECT_EQ(loader->ui.stopDetectionButton->text(), "Erkennung stoppen");

    settings->SetExposureSliderValues(10, 10000000, 2500000, 100);
    EXPECT_EQ(settings->ui.exposureWarningLabel->text(), "Warnung, zu hohe Belichtung! Die Erkennung dauert ca. 10 Sekunden");

    dialog.OnStartClick();
    dialog.OnStopDetectClick();
    EXPECT_EQ(loader->ui.headerLabel->text(), "Die Erkennung wurde abgebrochen");
}

TEST_F(GermanDialogs, DefectKindsOfBothDialogs)
{
    AddDialog add(nullptr, 10, 8, {0, 5});
    EXPECT_EQ(add.findChild<QComboBox*>("comboBox")->itemText(1), "Zeilendefekt");
    EditPixelDialog edit(nullptr, 1, 0, 0, 10, 8, 1, 2);
    EXPECT_EQ(edit.findChild<QComboBox*>("comboBox")->itemText(0), "Pixelspaltendefekt");
}

} // namespace
