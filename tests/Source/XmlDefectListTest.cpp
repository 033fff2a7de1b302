/*
 * Checks the way of a defect list through its XML file: records go out through SaveAsXmlImpl, come
 * back through LoadFromXmlImpl into a TreeModel, and are compared as records or as the pixels they
 * cover. Saving is held to exact bytes, and a refused save must leave the old file, or no file,
 * behind. Loading is all or nothing: a refused file leaves the list as it was, and the reason
 * names the entry where there is one. Two helpers build files of one entry, from raw attribute
 * texts or from numbers. The loader is also given the sensor size and the codes the camera lists,
 * and both decide what it accepts.
 */
#include "DefectListTestSupport.h"

#include "Source/DefectInfo.h"
#include "Source/LoadFromXmlImpl.h"
#include "Source/SaveAsXmlImpl.h"
#include "Source/TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The sides differ, so a mix-up of the axes shows; the last pixel lies at 63, 47.
const int SENSOR_WIDTH = 64;
const int SENSOR_HEIGHT = 48;
// 0 is Single Pixel, 1 Pixel Column, 2 Pixel Row, 3 cluster, 4 Column and 5 Row. A camera that
// lists 0 can hold the other kinds as well.
const std::vector<int> ALL_CODES = {0, 1, 2, 3, 4, 5};

// The exact file of DefectInfo(10, 20, 1, 1, 0, 0, 0): it begins with a line break, indents by one
// space and ends without a line break. The colon belongs to the attribute names, so a reader has
// to ask for "LP:" and not "LP". Its value is the record's last field plus one.
const QByteArray ONE_PIXEL_FILE = "\n"
                                  "<Camera>\n"
                                  " <Pixel LP:=\"1\">\n"
                                  "  <Type Type:=\"0\"/>\n"
                                  "  <Data>\n"
                                  "   <Coordinates x:=\"10\" y:=\"20\"/>\n"
                                  "   <Width width:=\"1\"/>\n"
                                  "   <Height height:=\"1\"/>\n"
                                  "  </Data>\n"
                                  " </Pixel>\n"
                                  "</Camera>";

// Each argument is the whole text of an attribute, name and value, and goes in unescaped. An empty
// argument leaves out the attribute but keeps its element, which is how the tables make one
// missing or unreadable attribute in an otherwise good entry.
QByteArray pixelFile(const QByteArray& lp, const QByteArray& type, const QByteArray& x, const QByteArray& y,
                     const QByteArray& width, const QByteArray& height)
{
    return "<Camera><Pixel " + lp + "><Type " + type + "/><Data><Coordinates " + x + " " + y + "/><Width " + width
        + "/><Height " + height + "/></Data></Pixel></Camera>";
}

// For entries where the numbers matter and not the syntax. The names passed on end in their colon
// and the lambda adds the equals sign and quotes, so an x of 10 becomes x:="10".
QByteArray pixelAt(int x, int y, int width, int height, int type = 0)
{
    auto attribute = [](const char* name, int value) { return QByteArray(name) + "=\"" + QByteArray::number(value) + "\""; };
    return pixelFile("LP:=\"1\"", attribute("Type:", type), attribute("x:", x), attribute("y:", y),
                     attribute("width:", width), attribute("height:", height));
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder, removed
// afterwards, and a model of its own. path only forms a name; a file is there once write or a save
// has made it.
class XmlFile : public ::testing::Test
{
protected:
    QString path(const QString& name = "list.xml") const { return dir.filePath(name); }

    // A file that cannot be opened fails the test but still yields a value, as ASSERT cannot be
    // used in a function that returns one.
    QByteArray read(const QString& file) const
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // WriteOnly empties an existing file first. The bytes are flushed when out is destroyed, so
    // the loader can be called as soon as this returns. A failing ASSERT leaves this helper only,
    // not the test that called it.
    void write(const QString& file, const QByteArray& bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir dir;
    TreeModel model;
};

TEST_F(XmlFile, OnePixelIsWrittenByteForByte)
{
    ASSERT_TRUE(SaveAsXmlImpl(path(), {DefectInfo(10, 20, 1, 1, 0, 0, 0)}));
    EXPECT_EQ(read(path()), ONE_PIXEL_FILE);
}

// The sixth field of the records is 1, 0 and 1 and leaves no trace in the file. LP: follows the
// last field and not the place in the list: the 4 of the second and third record gives 5 twice,
// and the repeat is accepted.
TEST_F(XmlFile, MixedListIsWrittenByteForByteWithoutColour)
{
    const QVector<DefectInfo> list = {DefectInfo(10, 20, 1, 1, 0, 1, 0), DefectInfo(1, 11, 6, 1, 2, 0, 4),
                                      DefectInfo(7, 0, 1, 48, 4, 1, 4)};
    const QByteArray expected = "\n"
                                "<Camera>\n"
                                " <Pixel LP:=\"1\">\n"
                                "  <Type Type:=\"0\"/>\n"
                                "  <Data>\n"
                                "   <Coordinates x:=\"10\" y:=\"20\"/>\n"
                                "   <Width width:=\"1\"/>\n"
                                "   <Height height:=\"1\"/>\n"
                                "  </Data>\n"
                                " </Pixel>\n"
                                " <Pixel LP:=\"5\">\n"
                                "  <Type Type:=\"2\"/>\n"
                                "  <Data>\n"
                                "   <Coordinates x:=\"1\" y:=\"11\"/>\n"
                                "   <Width width:=\"6\"/>\n"
                                "   <Height height:=\"1\"/>\n"
                                "  </Data>\n"
                                " </Pixel>\n"
                                " <Pixel LP:=\"5\">\n"
                                "  <Type Type:=\"4\"/>\n"
                                "  <Data>\n"
                                "   <Coordinates x:=\"7\" y:=\"0\"/>\n"
                                "   <Width width:=\"1\"/>\n"
                                "   <Height height:=\"48\"/>\n"
                                "  </Data>\n"
                                " </Pixel>\n"
                                "</Camera>";
    ASSERT_TRUE(SaveAsXmlImpl(path(), list));
    EXPECT_EQ(read(path()), expected);
}

// The good record in front of the default one must not be saved alone: one record that cannot be
// loaded stops the whole save.
TEST_F(XmlFile, NothingToSaveLeavesNoFile)
{
    EXPECT_FALSE(SaveAsXmlImpl(path(), {}));
    EXPECT_FALSE(SaveAsXmlImpl(path("cluster.xml"), {DefectInfo(1, 1, 1, 1, 0, 0, 0), DefectInfo()}))
        << "a record no camera loads back is not left out of the file: nothing is written";
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(QFileInfo::exists(path("cluster.xml")));
}

TEST_F(XmlFile, EveryTypeComesBackAsAddedDefects)
{
    // The six types are all present, with a full column, a full row and the far corner pixel 63,
    // 47 among them.
    const QVector<DefectInfo> saved = {DefectInfo(3, 4, 1, 1, 0, 1, 0),  DefectInfo(8, 2, 1, 5, 1, 1, 1),
                                       DefectInfo(1, 11, 6, 1, 2, 0, 2), DefectInfo(40, 40, 3, 2, 3, 0, 5),
                                       DefectInfo(7, 0, 1, 48, 4, 1, 6), DefectInfo(0, 9, 64, 1, 5, 1, 9),
                                       DefectInfo(63, 47, 1, 1, 0, 0, 9)};
    ASSERT_TRUE(SaveAsXmlImpl(path(), saved));
    ASSERT_TRUE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES));

    QVector<DefectInfo> expected;
    for (const DefectInfo& d : saved)
    {
        // size() is read before append adds the record, so the index is the place in the list: the
        // saved 0, 1, 2, 5, 6, 9, 9 come back as 0 to 6. The sixth field is not in the file and
        // comes back as 0.
        expected.append(DefectInfo(d.x, d.y, d.width, d.height, d.type, 0, expected.size()));
    }
    EXPECT_EQ(model.getDefectList(), expected);
}

// A 2 x 2 cluster and one separate pixel cover 4 + 1 = 5 pixels. The load allows code 0 alone, so
// the entries must be readable as single pixels, and the five rows at the end show that the
// cluster did not stay one record.
TEST_F(XmlFile, ACameraClusterIsSavedAsItsPixelsAndLoadsAgain)
{
    model.setupModelData({QRV::DPC::SensorDefectPtr(new QRV::DPC::ClusterDefect(20, 30, 2, 2)),
                          QRV::DPC::SensorDefectPtr(new QRV::DPC::PixelDefect(2, 2))},
                         SENSOR_WIDTH, SENSOR_HEIGHT);
    const std::set<CoveredPixel> listed = coveredPixels(model.getDefectList());
    ASSERT_EQ(listed.size(), 5u);
    ASSERT_TRUE(SaveAsXmlImpl(path(), model.getDefectList()));
    model.clear();
    ASSERT_TRUE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, {0}));
    EXPECT_EQ(coveredPixels(model.getDefectList()), listed);
    EXPECT_EQ(model.rowCount(), 5);
}

// The mouse marks runs and bands on every camera: a file of them loads on a camera that lists neither kind.
TEST_F(XmlFile, AFileOfMarkedRunsAndBandsLoadsOnACameraOfPixelsRowsAndRuns)
{
    const QVector<DefectInfo> marked = {DefectInfo(10, 10, 4, 4, DefectCodes::CLUSTER, 0, 0),
                                        DefectInfo(30, 5, 1, 3, DefectCodes::PIXEL_COLUMN, 0, 1),
                                        DefectInfo(0, 40, SENSOR_WIDTH, 1, DefectCodes::ROW, 0, 2)};
    ASSERT_TRUE(SaveAsXmlImpl(path(), marked));
    QString problem;
    ASSERT_TRUE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, {0, 5, 2}, &problem))
        << problem.toStdString();
    // Compared by covered pixels, 16 + 3 + 64 = 83 of them, because the camera lists neither code
    // 3 nor 1 and the list may hold those marks as other records.
    EXPECT_EQ(coveredPixels(model.getDefectList()), coveredPixels(marked));
}

// The counterpart of the load above: without code 0 a run cannot be held pixel by pixel, so it is
// refused, and the row that was there stays.
TEST_F(XmlFile, AKindOfACameraWithoutSinglePixelsIsRefusedByName)
{
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    write(path(), pixelAt(2, 3, 1, 4, DefectCodes::PIXEL_COLUMN));
    QString problem;
    EXPECT_FALSE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, {4, 5}, &problem));
    EXPECT_EQ(problem, "Entry 1: Pixel Column is a kind this camera cannot hold");
    EXPECT_EQ(model.rowCount(), 1);
}

// Pixel entries are found at different depths and under another root name: one sits in a Group,
// the other directly below Defects. Both have LP: 7 and the position 5, 6, and the first one read
// wins although the second is three pixels wide. The index of the one kept is 0 and does not come
// from LP:.
TEST_F(XmlFile, LoadReplacesTheListAndDropsDuplicates)
{
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    const QByteArray file = "<Defects><Group>"
                            "<Pixel LP:=\"7\"><Type Type:=\"0\"/><Data><Coordinates x:=\"5\" y:=\"6\"/>"
                            "<Width width:=\"1\"/><Height height:=\"1\"/></Data></Pixel></Group>"
                            "<Pixel LP:=\"7\"><Type Type:=\"2\"/><Data><Coordinates x:=\"5\" y:=\"6\"/>"
                            "<Width width:=\"3\"/><Height height:=\"1\"/></Data></Pixel></Defects>";
    write(path(), file);
    FakeOverlay overlay(model);
    EXPECT_TRUE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES));
    EXPECT_EQ(model.getDefectList(), QVector<DefectInfo>({DefectInfo(5, 6, 1, 1, 0, 0, 0)}));
    EXPECT_EQ(overlay.rects, expectedOverlay(model));
}

// The first entry has two Type elements, and the first of them counts. Types gathered over the
// whole file and matched by position would run 0, 4, 2 and give the second entry a 4 instead of
// its own 2.
TEST_F(XmlFile, EachPixelTakesItsOwnType)
{
    const QByteArray file = "<Camera>"
                            "<Pixel LP:=\"1\"><Type Type:=\"0\"/><Type Type:=\"4\"/><Data>"
                            "<Coordinates x:=\"5\" y:=\"6\"/><Width width:=\"1\"/><Height height:=\"1\"/></Data></Pixel>"
                            "<Pixel LP:=\"2\"><Type Type:=\"2\"/><Data>"
                            "<Coordinates x:=\"1\" y:=\"2\"/><Width width:=\"3\"/><Height height:=\"1\"/></Data></Pixel>"
                            "</Camera>";
    write(path(), file);
    ASSERT_TRUE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES));
    EXPECT_EQ(model.getDefectList(),
              QVector<DefectInfo>({DefectInfo(5, 6, 1, 1, 0, 0, 0), DefectInfo(1, 2, 3, 1, 2, 0, 1)}));
}

struct Rejected
{
    std::string name;
    QByteArray file;
    QString reason; // what the loader says is wrong, and where
};

void PrintTo(const Rejected& c, std::ostream* out)
{
    *out << c.name;
}

class XmlRejection : public XmlFile, public ::testing::WithParamInterface<Rejected>
{
};

TEST_P(XmlRejection, RefusesTheFileAndKeepsTheList)
{
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    model.addDefectItem(2, 3, 4, 1, 2, 0);
    const QVector<DefectInfo> before = model.getDefectList();
    write(path(), GetParam().file);
    // The spies are set up after the two rows are added, so they count signals of the load alone.
    // Comparing the lists would miss a load that clears the model and puts the same rows back.
    QSignalSpy cleared(&model, &TreeModel::SendClearingList);
    QSignalSpy reset(&model, &TreeModel::modelReset);

    // The camera of this table lists no Pixel Column, but it stores single pixels and so holds every kind.
    QString problem;
    EXPECT_FALSE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, {0, 2, 3, 4, 5}, &problem));
    // Only the beginning is compared, because the parser's own words follow the not well-formed
    // reason and some table rows give a shortened text.
    EXPECT_TRUE(problem.startsWith(GetParam().reason)) << problem.toStdString();
    EXPECT_EQ(model.getDefectList(), before);
    EXPECT_EQ(cleared.count() + reset.count(), 0);
}

// ClusterRowRecord has -1 in each number pixelAt takes and is refused for its type, so the type is
// checked before the position. A Pixel Row of 5 from x 60 needs 65 columns of 64, and a Row two
// lines high at y 47 needs 49 lines of 48. In HugeSizeDoesNotWrap, 10 + 2147483647 does not fit a
// 32-bit int, and a sum wrapped to a negative number would look as if it lay inside.
// GoodEntryThenBadOne must not leave its first entry in the list.
INSTANTIATE_TEST_SUITE_P(
    XmlFile, XmlRejection,
    ::testing::Values(
        Rejected{"EmptyFile", "", "It is not well-formed XML: "},
        Rejected{"NotWellFormed", "<Camera><Pixel LP:=\"1\"></Camera>", "It is not well-formed XML: "},
        Rejected{"NoPixel", "<Camera><Type Type:=\"0\"/></Camera>", "It holds no Pixel entry"},
        Rejected{"NoCoordinates",
                 "<Camera><Pixel LP:=\"1\"><Type Type:=\"0\"/><Data><Width width:=\"1\"/>"
                 "<Height height:=\"1\"/></Data></Pixel></Camera>",
                 "Entry 1: the Coordinates element is missing"},
        Rejected{"NoWidth",
                 "<Camera><Pixel LP:=\"1\"><Type Type:=\"0\"/><Data><Coordinates x:=\"1\" y:=\"1\"/>"
                 "<Height height:=\"1\"/></Data></Pixel></Camera>",
                 "Entry 1: the Width element is missing"},
        Rejected{"NoHeight",
                 "<Camera><Pixel LP:=\"1\"><Type Type:=\"0\"/><Data><Coordinates x:=\"1\" y:=\"1\"/>"
                 "<Width width:=\"1\"/></Data></Pixel></Camera>",
                 "Entry 1: the Height element is missing"},
        Rejected{"NoOwnTypeWhileAnotherPixelHasTwo",
                 "<Camera><Pixel LP:=\"1\"><Type Type:=\"0\"/><Type Type:=\"0\"/><Data><Coordinates x:=\"1\" "
                 "y:=\"1\"/><Width width:=\"1\"/><Height height:=\"1\"/></Data></Pixel>"
                 "<Pixel LP:=\"2\"><Data><Coordinates x:=\"2\" y:=\"2\"/><Width width:=\"1\"/>"
                 "<Height height:=\"1\"/></Data></Pixel></Camera>",
                 "Entry 2: the Type element is missing"},
        Rejected{"NoLp", pixelFile("", "Type:=\"0\"", "x:=\"1\"", "y:=\"1\"", "width:=\"1\"", "height:=\"1\""),
                 "Entry 1: the attribute LP: is missing"},
        Rejected{"LpNotANumber",
                 pixelFile("LP:=\"one\"", "Type:=\"0\"", "x:=\"1\"", "y:=\"1\"", "width:=\"1\"", "height:=\"1\""),
                 "Entry 1: LP: \"one\" is not a number"},
        Rejected{"TypeNotANumber",
                 pixelFile("LP:=\"1\"", "Type:=\"Pixel\"", "x:=\"1\"", "y:=\"1\"", "width:=\"1\"", "height:=\"1\""),
                 "Entry 1: Type: \"Pixel\" is not a number"},
        Rejected{"NoX", pixelFile("LP:=\"1\"", "Type:=\"0\"", "", "y:=\"1\"", "width:=\"1\"", "height:=\"1\""),
                 "Entry 1: the attribute x: is missing"},
        Rejected{"YNotAnInteger",
                 pixelFile("LP:=\"1\"", "Type:=\"0\"", "x:=\"1\"", "y:=\"1.5\"", "width:=\"1\"", "height:=\"1\""),
                 "Entry 1: y: \"1.5\" is not a number"},
        Rejected{"WidthNotANumber",
                 pixelFile("LP:=\"1\"", "Type:=\"0\"", "x:=\"1\"", "y:=\"1\"", "width:=\"\"", "height:=\"1\""),
                 "Entry 1: width: \"\" is not a number"},
        Rejected{"NoHeightValue", pixelFile("LP:=\"1\"", "Type:=\"0\"", "x:=\"1\"", "y:=\"1\"", "width:=\"1\"", ""),
                 "Entry 1: the attribute height: is missing"},
        Rejected{"TypeBelowRange", pixelAt(1, 1, 1, 1, -1), "Entry 1: type -1 is no defect kind"},
        Rejected{"TypeAboveRange", pixelAt(1, 1, 1, 1, 6), "Entry 1: type 6 is no defect kind"},
        Rejected{"NegativeX", pixelAt(-1, 1, 1, 1),
                 "Entry 1: the Single Pixel at x -1, y 1 (1 x 1) lies outside the sensor of 64 x 48"},
        Rejected{"NegativeY", pixelAt(1, -1, 1, 1),
                 "Entry 1: the Single Pixel at x 1, y -1 (1 x 1) lies outside the sensor of 64 x 48"},
        Rejected{"XAtSensorWidth", pixelAt(SENSOR_WIDTH, 1, 1, 1),
                 "Entry 1: the Single Pixel at x 64, y 1 (1 x 1) lies outside the sensor of 64 x 48"},
        Rejected{"YAtSensorHeight", pixelAt(1, SENSOR_HEIGHT, 1, 1),
                 "Entry 1: the Single Pixel at x 1, y 48 (1 x 1) lies outside the sensor of 64 x 48"},
        Rejected{"ZeroWidth", pixelAt(1, 1, 0, 1), "Entry 1: the Single Pixel at x 1, y 1 (0 x 1) lies outside"},
        Rejected{"ZeroHeight", pixelAt(1, 1, 1, 0), "Entry 1: the Single Pixel at x 1, y 1 (1 x 0) lies outside"},
        Rejected{"WiderThanSensor", pixelAt(0, 1, SENSOR_WIDTH + 1, 1, 2),
                 "Entry 1: the Pixel Row at x 0, y 1 (65 x 1) lies outside the sensor of 64 x 48"},
        Rejected{"ColumnAtSensorWidth", pixelAt(SENSOR_WIDTH, 0, 1, SENSOR_HEIGHT, 4),
                 "Entry 1: the Column at x 64, y 0 (1 x 48) lies outside the sensor of 64 x 48"},
        Rejected{"RowAtSensorHeight", pixelAt(0, SENSOR_HEIGHT, SENSOR_WIDTH, 1, 5),
                 "Entry 1: the Row at x 0, y 48 (64 x 1) lies outside the sensor of 64 x 48"},
        Rejected{"RowRunsOffTheSensor", pixelAt(60, 1, 5, 1, 2), "Entry 1: the Pixel Row at x 60, y 1 (5 x 1) lies"},
        Rejected{"PixelColumnRunsOffTheSensor", pixelAt(1, 40, 1, 9, 1),
                 "Entry 1: the Pixel Column at x 1, y 40 (1 x 9) lies"},
        Rejected{"RowsRunOffTheSensor", pixelAt(0, 47, SENSOR_WIDTH, 2, 5),
                 "Entry 1: the Row at x 0, y 47 (64 x 2) lies"},
        Rejected{"HugeSizeDoesNotWrap", pixelAt(10, 10, 2147483647, 1, 2),
                 "Entry 1: the Pixel Row at x 10, y 10 (2147483647 x 1) lies outside"},
        Rejected{"ClusterRowRecord", pixelAt(-1, -1, -1, -1, -1), "Entry 1: type -1 is no defect kind"},
        Rejected{"GoodEntryThenBadOne",
                 "<Camera><Pixel LP:=\"1\"><Type Type:=\"0\"/><Data><Coordinates x:=\"9\" y:=\"9\"/>"
                 "<Width width:=\"1\"/><Height height:=\"1\"/></Data></Pixel>"
                 "<Pixel LP:=\"2\"><Type Type:=\"0\"/><Data><Coordinates x:=\"99\" y:=\"9\"/>"
                 "<Width width:=\"1\"/><Height height:=\"1\"/></Data></Pixel></Camera>",
                 "Entry 2: the Single Pixel at x 99, y 9 (1 x 1) lies outside the sensor of 64 x 48"}),
    [](const ::testing::TestParamInfo<Rejected>& info) { return info.param.name; });

struct Unloadable
{
    std::string name;
    DefectInfo record;
};

void PrintTo(const Unloadable& c, std::ostream* out)
{
    *out << c.name;
}

class XmlUnloadableRecord : public XmlFile, public ::testing::WithParamInterface<Unloadable>
{
};

// The writer writes only what the reader takes back: a record that a file would carry to every camera's refusal
// is not written, and the file that was there stays as it was. Each record is wrong in one field only.
TEST_P(XmlUnloadableRecord, IsNeverWrittenAndTheOldFileStays)
{
    const DefectInfo& record = GetParam().record;
    // Shows first that the record really cannot be loaded: its values are put into a file by hand
    // and refused even with the six codes allowed. Without this step a table row could demand a
    // refusal from the writer that the reader does not share.
    write(path("alone.xml"), pixelAt(record.x, record.y, record.width, record.height, record.type));
    ASSERT_FALSE(LoadFromXmlImpl(path("alone.xml"), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES))
        << "the reader refuses the record, whatever the camera";

    write(path(), ONE_PIXEL_FILE);
    // The good record comes first, so a writer that checked each record only as it wrote it could
    // already have touched the old file.
    EXPECT_FALSE(SaveAsXmlImpl(path(), {DefectInfo(2, 2, 1, 1, 0, 0, 0), record}));
    EXPECT_EQ(read(path()), ONE_PIXEL_FILE);
    EXPECT_FALSE(SaveAsXmlImpl(path("new.xml"), {record}));
    EXPECT_FALSE(QFileInfo::exists(path("new.xml")));
}

// These values are wrong without knowing a sensor. SaveAsXmlImpl is given a path and the records
// but no sensor size, so a position beyond the right or lower edge can be judged only by the
// loader.
INSTANTIATE_TEST_SUITE_P(XmlFile, XmlUnloadableRecord,
                         ::testing::Values(Unloadable{"ZeroWidth", DefectInfo(1, 1, 0, 1, 0, 0, 0)},
                                           Unloadable{"ZeroHeight", DefectInfo(1, 1, 1, 0, 0, 0, 0)},
                                           Unloadable{"NegativeWidth", DefectInfo(1, 1, -1, 1, 2, 0, 0)},
                                           Unloadable{"NegativeHeight", DefectInfo(1, 1, 1, -1, 1, 0, 0)},
                                           Unloadable{"NegativeX", DefectInfo(-1, 1, 1, 1, 0, 0, 0)},
                                           Unloadable{"NegativeY", DefectInfo(1, -1, 1, 1, 0, 0, 0)},
                                           Unloadable{"TypeBelowRange", DefectInfo(1, 1, 1, 1, -1, 0, 0)},
                                           Unloadable{"TypeAboveRange", DefectInfo(1, 1, 1, 1, 6, 0, 0)}),
                         [](const ::testing::TestParamInfo<Unloadable>& info) { return info.param.name; });

// The reasons of a refused file are given in the language the application has installed.
TEST_F(XmlFile, ReasonsOfARefusedFileAreTranslated)
{
    QTranslator german;
    // Loading and installing are asserted, since the German texts below would otherwise fail for a
    // reason that has nothing to do with the loader.
    ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    write(path(), pixelFile("LP:=\"1\"", "Type:=\"0\"", "x:=\"eins\"", "y:=\"1\"", "width:=\"1\"", "height:=\"1\""));
    QString notANumber;
    EXPECT_FALSE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES, &notANumber));
    write(path(), "<Camera/>");
    QString noEntry;
    EXPECT_FALSE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES, &noEntry));
    // Taken out before the comparisons, so later tests get the untranslated reasons again; the two
    // strings already filled keep their text.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(notANumber, "Eintrag 1: x: \"eins\" ist keine Zahl");
    EXPECT_EQ(noEntry, QString::fromUtf8("Sie enthält keinen Pixel-Eintrag"));
}

// inFile passes through pixelAt, so its position, size and type reach the file and its last two
// fields do not; listed is what the model must show for it.
struct FittedEntry
{
    std::string name;
    DefectInfo inFile;
    DefectInfo listed;
};

void PrintTo(const FittedEntry& c, std::ostream* out)
{
    *out << c.name;
}

class XmlEntryOfAnotherSensor : public XmlFile, public ::testing::WithParamInterface<FittedEntry>
{
};

// A file saved on another camera: its Rows and Columns are whole rows and columns of this sensor, held to it by
// their y (x) alone, so that the list shows what an upload stores. Runs and clusters keep their rectangles.
TEST_P(XmlEntryOfAnotherSensor, IsListedAsItLiesOnThisSensor)
{
    const DefectInfo& d = GetParam().inFile;
    write(path(), pixelAt(d.x, d.y, d.width, d.height, d.type));
    QString problem;
    ASSERT_TRUE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES, &problem))
        << problem.toStdString();
    const QVector<DefectInfo> list = model.getDefectList();
    ASSERT_EQ(list.size(), 1);
    const DefectInfo& want = GetParam().listed;
    EXPECT_EQ(std::make_tuple(list[0].x, list[0].y, list[0].width, list[0].height, list[0].type),
              std::make_tuple(want.x, want.y, want.width, want.height, want.type));
}

// The Row at 3, 47 with width 20 becomes 0, 47 with width 64. The Column at 63, 40 with height 9
// would end at 49, off the sensor, and becomes 63, 0 with height 48. The last three cases keep
// their rectangles and just touch the edge: 60 + 4 = 64, 40 + 8 = 48, and for the cluster 61 + 3 =
// 64 and 45 + 3 = 48. Runs one pixel longer are refused in the rejection table.
INSTANTIATE_TEST_SUITE_P(
    XmlFile, XmlEntryOfAnotherSensor,
    ::testing::Values(
        FittedEntry{"RowOfAWiderSensor", DefectInfo(0, 7, 100, 1, 5, 0, 0), DefectInfo(0, 7, 64, 1, 5, 0, 0)},
        FittedEntry{"RowOfANarrowerSensor", DefectInfo(0, 7, 40, 1, 5, 0, 0), DefectInfo(0, 7, 64, 1, 5, 0, 0)},
        FittedEntry{"RowNotStartingAtZero", DefectInfo(3, 47, 20, 1, 5, 0, 0), DefectInfo(0, 47, 64, 1, 5, 0, 0)},
        FittedEntry{"ColumnOfATallerSensor", DefectInfo(1, 0, 1, 49, 4, 0, 0), DefectInfo(1, 0, 1, 48, 4, 0, 0)},
        FittedEntry{"ColumnOfAShorterSensor", DefectInfo(63, 40, 1, 9, 4, 0, 0), DefectInfo(63, 0, 1, 48, 4, 0, 0)},
        FittedEntry{"PixelRow", DefectInfo(60, 1, 4, 1, 2, 0, 0), DefectInfo(60, 1, 4, 1, 2, 0, 0)},
        FittedEntry{"PixelColumn", DefectInfo(2, 40, 1, 8, 1, 0, 0), DefectInfo(2, 40, 1, 8, 1, 0, 0)},
        FittedEntry{"Cluster", DefectInfo(61, 45, 3, 3, 3, 0, 0), DefectInfo(61, 45, 3, 3, 3, 0, 0)}),
    [](const ::testing::TestParamInfo<FittedEntry>& info) { return info.param.name; });

// y 47 is the last of 48 rows; the rejection table holds the other side of this boundary, a Row at
// y 48.
TEST_F(XmlFile, LargestEntryOnTheSensorLoads)
{
    write(path(), pixelAt(0, SENSOR_HEIGHT - 1, SENSOR_WIDTH, 1, 5));
    EXPECT_TRUE(LoadFromXmlImpl(path(), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(XmlFile, MissingFileKeepsTheList)
{
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    EXPECT_FALSE(LoadFromXmlImpl(path("missing.xml"), &model, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(LoadFromXmlImpl(path(), nullptr, SENSOR_WIDTH, SENSOR_HEIGHT, ALL_CODES));
}

TEST_F(XmlFile, FailedSaveReportsAndKeepsTheOldFile)
{
    const QVector<DefectInfo> list = {DefectInfo(1, 1, 1, 1, 0, 0, 0)};
    EXPECT_FALSE(SaveAsXmlImpl(dir.filePath("no/such/folder/list.xml"), list));
    // A plain file stands where the path needs a folder, so this failure does not depend on the
    // rights of the user who runs the test.
    write(path("plain"), "x");
    EXPECT_FALSE(SaveAsXmlImpl(dir.filePath("plain/list.xml"), list));

    // A name so long that no scratch file can be made beside it.
    const QString old = path(QString(250, QChar('d')));
    write(old, ONE_PIXEL_FILE);
    // The new records differ from the old content, so the comparison below would also show a file
    // overwritten in part.
    EXPECT_FALSE(SaveAsXmlImpl(old, {DefectInfo(2, 2, 1, 1, 0, 0, 0), DefectInfo(3, 3, 1, 1, 0, 0, 1)}));
    EXPECT_EQ(read(old), ONE_PIXEL_FILE);
}

} // namespace
