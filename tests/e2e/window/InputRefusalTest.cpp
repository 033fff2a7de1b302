/*
 * Feeds unacceptable values to the upload dialog and the add dialog through real key presses and
 * clicks, and checks that each refuses them without touching the camera, the set's record or the
 * defect list. For each table row the test prepares a camera and list, registers a body with
 * ModalDialogHelper, then clicks the panel button that opens the dialog. That order matters: the
 * body has to be waiting, since it runs while the dialog is open inside that click. The body
 * copies what it sees into locals, and the expectations read them once the dialog is gone.
 */
#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CorrectionSetData.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include <LmrApi/Virtual/TestControl.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>

using namespace WindowRoad;

namespace {

// Expected for numbers that do not fit the sensor. On the 1280 pixel wide Orbeno, x 1280 is the
// first column past the last one, 1279, and a row starting at 1270 with width 20 would run to
// 1289.
const char* const OUT_OF_SCOPE_TEXT = "Entered values are out of scope!";
const char* const EMPTY_FIELD_TEXT = "Enter a whole number in every field!";

// Holds the helpers both suites share; each derived class adds its own parameter interface,
// because the two tables have different row types.
class InputRefusalTest : public WindowRoadTest
{
protected:
    // Puts one defect in the list without a dialog: Mark(10, 10) is later expected there as the
    // entry (10, 10, 1, 1, 0, 0).
    void Mark(int x, int y)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, 1, 1, 0);
    }

    // Returns the panel's own object, not a copy, so a change made through the dialog shows up in
    // it. Gives nullptr when no set has that name.
    CorrectionSetData* Record(const std::string& set)
    {
        for (CorrectionSetData* record : *Access().CorrectionPanel()->GetCorrectionSetList())
            if (record->getName() == set)
                return record;
        return nullptr;
    }

    // Calls that change a camera: feature writes, commands and memory writes.
    static std::vector<std::string> CameraWrites()
    {
        std::vector<std::string> writes;
        // Other logged operations are skipped, so a dialog that merely reads from the camera still
        // yields an empty result. Keeping feature and argument in the text makes a failed
        // comparison name the write.
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
            if (call.operation == "SetValue" || call.operation == "RunCommand" || call.operation == "WriteMemory")
                writes.push_back(call.feature + " " + call.operation + " " + call.argument);
        return writes;
    }

    // Sends key events instead of calling setText, which would bypass a validator and not emit
    // textEdited. With empty text nothing is typed after the deletion, so the field stays blank.
    static void Retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

struct BadMetadata
{
    const char* gain;
    const char* exposure;
    const char* temperature;
    // Compared with the whole label text: one line per bad field, in the order gain, exposure,
    // temperature.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadMetadata; otherwise a failing row is printed as raw bytes.
void PrintTo(const BadMetadata& c, std::ostream* out)
{
    *out << "gain '" << c.gain << "', exposure '" << c.exposure << "', temperature '" << c.temperature << "'";
}

class UploadDialogRefusal : public InputRefusalTest, public ::testing::WithParamInterface<BadMetadata>
{
};

// The Quorral Pro of the default set: gain 0 to 24, exposure 10 to 1e6 µs, set-points -40 to 60 °C. A value
// the camera cannot hold keeps "Overwrite" disabled with the reason shown; the operator's click on it
// writes nothing, and the set's record keeps what it held. Values typed right again enable it.
TEST_P(UploadDialogRefusal, OverwriteStaysDisabledAndNothingIsWritten)
{
    const BadMetadata c = GetParam();
    const CorrectionCamera camera = CameraNamed("QuorralPro");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    Mark(10, 10);
    CorrectionSetData* record = Record(camera.targetSet);
    ASSERT_NE(record, nullptr);
    // A copy taken before the dialog opens, since the record itself could be changed in place.
    const std::map<std::string, double> before = record->getAllMetadata();

    // The starting values are the opposite of what is expected, so a body that never runs or stops
    // early fails the test.
    bool okEnabled = true;
    bool stillOpen = false;
    bool okAgain = false;
    QString reason;
    QString reasonAfterFix = QStringLiteral("unset");
    MessageRecorder notes;
    ModalDialogHelper dialogs(30000);
    // The body runs first and exitButton is pressed after it, which closes the dialog without
    // uploading.
    dialogs.clickButton("exitButton", [&](QWidget* dialog) {
        auto* ok = dialog->findChild<QPushButton*>("buttonOK");
        auto* label = dialog->findChild<QLabel*>("labelInvalid");
        // A failed ASSERT leaves just this lambda, not the test; the locals then keep their
        // failing start values.
        ASSERT_NE(label, nullptr);
        const std::pair<const char*, const char*> fields[] = {
            {"editGain", c.gain}, {"editExposure", c.exposure}, {"editTemperature", c.temperature}};
        for (const auto& field : fields)
        {
            auto* edit = dialog->findChild<QLineEdit*>(field.first);
            Retype(edit, field.second);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        okEnabled = ok->isEnabled();
        // Text left in a hidden label counts as no reason.
        reason = label->isVisible() ? label->text() : QString();
        Grab("upload dialog refusing", dialog);
        QTest::mouseClick(ok, Qt::LeftButton);
        stillOpen = dialog->isVisible();
        // An accepted dialog has no fields left to correct, so okAgain stays false.
        if (!stillOpen)
            return;

        const std::pair<const char*, const char*> good[] = {
            {"editGain", "3"}, {"editExposure", "5000"}, {"editTemperature", "15"}};
        // No Return follows here: typing alone has to enable the button again.
        for (const auto& field : good)
            Retype(dialog->findChild<QLineEdit*>(field.first), field.second);
        okAgain = ok->isEnabled();
        reasonAfterFix = label->isVisible() ? label->text() : QString();
    });
    // Cleared after the setup, so writes made while picking the camera and set are not blamed on
    // the dialog.
    LmrApi::Virtual::ClearCallLog();
    QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);

    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(reason.toStdString(), std::string(c.reason));
    EXPECT_TRUE(stillOpen) << "Overwrite accepted values the camera cannot hold";
    EXPECT_TRUE(okAgain);
    EXPECT_EQ(reasonAfterFix.toStdString(), "");
    EXPECT_EQ(CameraWrites(), std::vector<std::string>());
    EXPECT_FALSE(notes.Saw("Upload successful"));
    // Asserts that the panel still holds the same object before the next line reads through the
    // old pointer.
    ASSERT_EQ(Record(camera.targetSet), record);
    EXPECT_EQ(record->getAllMetadata(), before);
    EXPECT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(10, 10, 1, 1, 0, 0)}));
}

// Exposure has two checks: 0 and inf fail the first, while 5 passes it but lies below 10. The
// degree literal is split before "C" because C is a hex digit and would be absorbed into the \xb0
// escape.
INSTANTIATE_TEST_SUITE_P(
    Table, UploadDialogRefusal,
    ::testing::Values(BadMetadata{"abc", "5000", "15", "Gain must be a number."},
                      BadMetadata{"", "5000", "15", "Gain must be a number."},
                      BadMetadata{"-5", "5000", "15", "Gain must lie between 0 and 24."},
                      BadMetadata{"25", "5000", "15", "Gain must lie between 0 and 24."},
                      BadMetadata{"3", "-5", "15", "Exposure must be a number above 0."},
                      BadMetadata{"3", "0", "15", "Exposure must be a number above 0."},
                      BadMetadata{"3", "inf", "15", "Exposure must be a number above 0."},
                      BadMetadata{"3", "5", "15", "Exposure must lie between 10 and 1e+06 \xc2\xb5S."},
                      BadMetadata{"3", "5000", "99999999",
                                  "Temperature set-point must lie between -40 and 60 \xc2\xb0""C."},
                      BadMetadata{"3", "5000", "nan", "Temperature set-point must be a number."},
                      BadMetadata{"abc", "-5", "99999999",
                                  "Gain must be a number.\nExposure must be a number above 0.\n"
                                  "Temperature set-point must lie between -40 and 60 \xc2\xb0""C."}));

struct BadDefect
{
    const char* kind; // the entry of the kind selector
    const char* x;
    const char* y;
    const char* width; // typed only where the kind leaves the field open
    const char* message;
};

void PrintTo(const BadDefect& c, std::ostream* out)
{
    *out << c.kind << " at '" << c.x << "', '" << c.y << "' width '" << c.width << "'";
}

class AddDialogRefusal : public InputRefusalTest, public ::testing::WithParamInterface<BadDefect>
{
};

// Empty fields are refused as out-of-scope values are: OK disabled, the reason shown, and Return in a
// field adds nothing to the list.
TEST_P(AddDialogRefusal, OkStaysDisabledAndNothingIsAdded)
{
    const BadDefect c = GetParam();
    PickCamera(CameraNamed("Orbeno").id);
    // Starts from an empty list, so an entry found at the end can only have come from the dialog.
    Access().Tree()->clear();

    bool okEnabled = true;
    bool stillOpen = false;
    QString message;
    ModalDialogHelper dialogs;
    dialogs.clickButton("cancelButton", [&](QWidget* dialog) {
        auto* kind = dialog->findChild<QComboBox*>("comboBox");
        const int index = kind->findText(c.kind);
        ASSERT_GE(index, 0) << c.kind;
        // Chosen before typing, because the kind decides whether the width field is open.
        kind->setCurrentIndex(index);
        auto* x = dialog->findChild<QLineEdit*>("lineEditX");
        auto* width = dialog->findChild<QLineEdit*>("lineEditWidth");
        Retype(x, c.x);
        Retype(dialog->findChild<QLineEdit*>("lineEditY"), c.y);
        // For "Pixel Row Defect" at 5, 5 the blank width is itself the bad value.
        if (width->isEnabled())
            Retype(width, c.width);
        okEnabled = dialog->findChild<QPushButton*>("confirmButton")->isEnabled();
        message = dialog->findChild<QLabel*>("outOfScopeLabel")->text();
        Grab("add dialog refusing", dialog);
        // Sent after the button state and message are read; if Return were accepted, the dialog
        // would close and stillOpen would be false.
        QTest::keyClick(x, Qt::Key_Return);
        stillOpen = dialog->isVisible();
    });
    QTest::mouseClick(PanelButton("addPixelButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);

    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(message.toStdString(), std::string(c.message));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(List().isEmpty()) << ::testing::PrintToString(ListEntries(List()));
}

// The Orbeno of the default set: 1280 x 1024.
INSTANTIATE_TEST_SUITE_P(Table, AddDialogRefusal,
                         ::testing::Values(BadDefect{"Single Pixel Defect", "", "", "", EMPTY_FIELD_TEXT},
                                           BadDefect{"Single Pixel Defect", "", "5", "", EMPTY_FIELD_TEXT},
                                           BadDefect{"Single Pixel Defect", "7", "", "", EMPTY_FIELD_TEXT},
                                           BadDefect{"Single Pixel Defect", "1280", "5", "", OUT_OF_SCOPE_TEXT},
                                           BadDefect{"Single Pixel Defect", "5", "1024", "", OUT_OF_SCOPE_TEXT},
                                           BadDefect{"Pixel Row Defect", "5", "5", "", EMPTY_FIELD_TEXT},
                                           BadDefect{"Pixel Row Defect", "1270", "5", "20", OUT_OF_SCOPE_TEXT}));

} // namespace
