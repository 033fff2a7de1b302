/*
 * Checks that the German texts written in the source tree are the ones the program shows. The
 * entries of the XML translation file are read and looked up one by one in the compiled
 * translation, a table of known texts pins the wording for single contexts, and a real dialog is
 * built with the translation installed. The first two ask a translator object directly; the last
 * goes through the application, whose translators are shared by all tests in the process, so it
 * removes its own again.
 */
#include "Source/ConfirmDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The leading colon makes this a path into the Qt resources, so the compiled translation must be
// linked into the test program.
const char* const GERMAN = ":/translations/translations/german.qm";

struct Entry
{
    QString context;
    QString source;
    QString translation;
};

// The finished entries of translations/german.ts, those lupdate marked as vanished included.
std::vector<Entry> writtenEntries()
{
    QFile file(QString::fromUtf8(TARVELLO_SOURCE_DIR) + "/translations/german.ts");
    // ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // list stays empty and the count check in the caller fails too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<Entry> entries;
    QXmlStreamReader xml(&file);
    // A context's name comes once, before its messages, so it is kept across the loop and applies
    // to each source until the next name.
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // Starting a new entry clears the translation, so no text can carry over from the
            // message before.
            entry = {context, xml.readElementText(), QString()};
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute must be read first: readElementText moves the reader on to the end
            // tag, where the attributes are gone.
            const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            entry.translation = xml.readElementText();
            if (!unfinished && !entry.translation.isEmpty()) {
                entries.push_back(entry);
            }
        }
    }
    // The loop also ends on malformed XML, so without this check a file cut off in the middle
    // would look like a short but valid one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

struct KnownText
{
    const char* context;
    const char* source;
    const char* german;
};

// GoogleTest prints a failing parameter with this operator; without it the struct would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const KnownText& text)
{
    return out << text.context << ": " << text.source;
}

class GermanContext : public ::testing::TestWithParam<KnownText>
{
};

} // namespace

TEST(GermanTranslationTest, EveryWrittenEntryIsCompiledIn)
{
    QTranslator german;
    ASSERT_TRUE(german.load(GERMAN));
    const std::vector<Entry> entries = writtenEntries();
    // Without a lower limit the loop below would pass on an empty list and prove nothing.
    EXPECT_GT(entries.size(), 250u);
    for (const Entry& entry : entries) {
        // For an unknown text translate returns an empty string. Entries without a translation
        // were left out of the list, so a missing one always fails here.
        EXPECT_EQ(german.translate(entry.context.toUtf8(), entry.source.toUtf8()), entry.translation)
            << entry.context.toStdString() << ": " << entry.source.toStdString();
    }
}

TEST_P(GermanContext, TranslatesAKnownText)
{
    QTranslator german;
    ASSERT_TRUE(german.load(GERMAN));
    // The German literals contain umlauts and have to be decoded as UTF-8 before they are
    // compared.
    EXPECT_EQ(german.translate(GetParam().context, GetParam().source), QString::fromUtf8(GetParam().german));
}

// The context is part of the lookup key, so a text must stand under the exact name used here.
// Placeholders such as %1 belong to the text and must survive translation.
INSTANTIATE_TEST_SUITE_P(
    Contexts, GermanContext,
    ::testing::Values(
        KnownText{"MainWindow", "Camera has been disconnected", "Die Verbindung zur Kamera wurde getrennt"},
        KnownText{"MainWindow", "NOTE:\nReverse X and Y have been disabled, so that coordinates are unambiguous.\n"
                                "Please reenable after you have finished.",
                  "HINWEIS:\nReverse X und Y wurden ausgeschaltet, damit die Koordinaten eindeutig sind.\n"
                  "Bitte schalten Sie sie danach wieder ein."},
        KnownText{"MainWindowClass", "Pixel list", "Pixelliste"},
        KnownText{"LeftPanel", "Refresh list", "Liste aktualisieren"},
        KnownText{"CamerasListPanel", "Camera List Panel", "Kameraliste"},
        KnownText{"BottomPanel", "<b>Scale</b> <br/> <span style='color:gray;'>Reset zoom</span>",
                  "<b>Maßstab</b> <br/> <span style='color:gray;'>Zoom zurücksetzen</span>"},
        KnownText{"CustomDialog", "OK", "OK"},
        KnownText{"ConfirmDialog", "Cancel", "Abbrechen"},
        KnownText{"LoaderDialog", "Please wait...", "Bitte warten..."},
        KnownText{"TreeModel", "Pixel Column", "Pixelspalte"},
        KnownText{"CameraOptionPanel", "Continuous", "Kontinuierlich"},
        KnownText{"CameraOptionsPanel", "Non Uniformity Correction", "Ungleichförmigkeitskorrektur"},
        KnownText{"RightPanel", "Upload to camera", "Zur Kamera übertragen"},
        KnownText{"CorrectionListWidget", "This Correction Set cannot be enabled",
                  "Dieser Korrektursatz kann nicht eingeschaltet werden"},
        KnownText{"CustomGraphicsView", "Reset View", "Ansicht zurücksetzen"},
        KnownText{"AutomaticDetectorDialog", "Detection is cancelled", "Die Erkennung wurde abgebrochen"},
        KnownText{"AutomaticDetectorStarter", "Start detection", "Erkennung starten"},
        KnownText{"DetectionLoader", "Stop detection", "Erkennung anhalten"},
        KnownText{"TreshExpoWidget", "Defect limit", "Defektgrenze"},
        KnownText{"TresholdExposureWidget", "Warning, too high exposure! Detection will take ca. %1 seconds",
                  "Warnung, Belichtung zu hoch! Die Erkennung dauert ca. %1 Sekunden"},
        KnownText{"FileUploadDialog", "Overwrite", "Überschreiben"},
        KnownText{"AddDialog", "Add pixel coordinates", "Pixelkoordinaten hinzufügen"},
        KnownText{"AddDialog", "Row Defect", "Zeilendefekt"},
        KnownText{"EditPixelDialog", "Column Defect", "Spaltendefekt"},
        KnownText{"welcomeWidget", "No thanks", "Nein danke"},
        KnownText{"onboardDialog", "The Grab tool moves the visible image section.",
                  "Das Greifwerkzeug verschiebt den sichtbaren Bildausschnitt."},
        KnownText{"AboutDialog", "<span>Version: %1<br/>Lmr API version: %3</span>",
                  "<span>Version: %1<br/>Lmr-API-Version: %3</span>"},
        KnownText{"DpcMarker", "DPC Unsupported", "DPC nicht unterstützt"},
        KnownText{"AsynchronousCameraController", "Cannot open camera stream",
                  "Der Kamerastream kann nicht geöffnet werden"},
        KnownText{"AsynchronousCameraController", "The defect at x %1, y %2 has the unknown code %3.",
                  "Der Defekt bei x %1, y %2 hat den unbekannten Code %3."},
        KnownText{"AsynchronousCameraController", "pixel row", "Pixelzeile"},
        KnownText{"LoadFromXmlImpl", "%1 \"%2\" is not a number", "%1 \"%2\" ist keine Zahl"},
        KnownText{"LoadFromXmlImpl", "It holds no Pixel entry", "Sie enthält keinen Pixel-Eintrag"}));

TEST(GermanTranslationTest, InstalledTranslationReachesTheForms)
{
    QTranslator german;
    ASSERT_TRUE(german.load(GERMAN));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    // The translator has to be installed before this line, because the dialog looks up its button
    // texts while it is being built.
    ConfirmDialog dialog(nullptr, "Bestätigen", "Liste löschen?");
    // Removed before the checks, so that a failing one cannot leave later tests in German.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(dialog.findChild<QPushButton*>("cancelButton")->text(), "Abbrechen");
    // OK is the same in both languages, so it is the Cancel button above that shows the
    // translation at work.
    EXPECT_EQ(dialog.findChild<QPushButton*>("confirmButton")->text(), "OK");
}
