/*
 * Exercises reading and writing of the camera cache and the settings through real files,
 * Tarvello.cache and Tarvello.ini, in a temporary working directory. Helpers turn CameraAccessInfo
 * lists into plain pairs of flag and id, so a test can compare whole lists with one EXPECT_EQ. Put
 * and Contents go around the class under test, to plant damaged input or look at the exact bytes
 * on disk. Qt warnings are caught by a message handler into a shared list, which the fixture
 * empties before each test.
 */
#include "Source/CamerasInfoWriterReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<bool, std::string>>;

// Takes the caller's list rather than making one, because reading appends: the result also holds
// whatever was in the list before.
Entries Read(std::vector<CameraAccessInfo>& cameras)
{
    CamerasInfoWriterReader::GetInformationFromFile(cameras);
    Entries entries;
    for (const CameraAccessInfo& info : cameras)
        entries.emplace_back(info.dpc, info.id);
    return entries;
}

Entries ReadCache()
{
    std::vector<CameraAccessInfo> cameras;
    return Read(cameras);
}

void WriteCache(const Entries& entries)
{
    std::vector<CameraAccessInfo> cameras;
    for (const auto& entry : entries)
        cameras.emplace_back(entry.first, entry.second);
    CamerasInfoWriterReader::SetInformationToFile(cameras);
}

QByteArray Contents(const QString& name)
{
    QFile file(name);
    // The marker keeps a file that cannot be opened apart from an empty one in a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The data reaches the disk when the QFile is destroyed on return, so the reader can open the file
// straight afterwards. A failed ASSERT leaves only this helper, not the calling test.
void Put(const QString& name, const QByteArray& contents)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// A global, because a Qt message handler is a plain function pointer and cannot carry a reference
// to the fixture.
QStringList warnings;

// While this is installed, debug and info messages are swallowed instead of printed.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

// Both files are relative names: each test runs in a fresh working directory.
class CamerasInfoWriterReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        warnings.clear();
        previousHandler = qInstallMessageHandler(CollectWarnings);
    }

    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        // Leave the folder before the QTemporaryDir member is destroyed, since some platforms
        // refuse to delete the current directory.
        QDir::setCurrent(previous);
    }

    QTemporaryDir folder;
    QString previous;
    // If SetUp stops before installing the handler, the null value makes TearDown restore Qt's
    // default one.
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(CamerasInfoWriterReaderTest, CacheRoundTripKeepsOrderFlagsAndOddIds)
{
    // Each id stresses one step of the trip: a repeated id must not be merged, markup characters
    // and whitespace must survive XML attributes, and "%1" would be replaced if the text went
    // through QString::arg. The id with a NUL is built with an explicit length, sizeof minus the
    // terminator, because a plain C string would end at the embedded NUL.
    const Entries written = {{true, "DEV_1AB2"},
                             {false, "169.254.1.7"},
                             {true, "ID <&\"'> ü"},
                             {true, "DEV_1AB2"},
                             {false, "tab\tline\nreturn\r  two spaces"},
                             {true, "non-characters \xEF\xBF\xBE and \xEF\xBF\xBF"},
                             {false, std::string("controls \x01\x1f and \0 nul", sizeof "controls \x01\x1f and \0 nul" - 1)},
                             {true, "place-holders %1 %2 and \xF0\x9F\x93\xB7"}};
    WriteCache(written);
    EXPECT_EQ(written, ReadCache());
    EXPECT_EQ(QStringList{"Tarvello.cache"}, QDir().entryList(QDir::Files)) << "no temporary file is left";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(CamerasInfoWriterReaderTest, AnIdThatCannotComeBackAsItIsIsNotCachedAndTheOthersAre)
{
    // The bytes ff and fe never occur in UTF-8, and c3 below is a lead byte without its
    // continuation. Two of the four entries are therefore refused, with one warning each.
    const std::string notUtf8 = "DEV_\xff\xfe";
    WriteCache({{true, "A"}, {true, notUtf8}, {false, "\xc3"}, {false, "B"}});
    EXPECT_EQ((Entries{{true, "A"}, {false, "B"}}), ReadCache());
    EXPECT_EQ(2, warnings.size()) << warnings.join('\n').toStdString();
}

TEST_F(CamerasInfoWriterReaderTest, WrittenCacheIsTheDocumentOfTheFormat)
{
    WriteCache({{true, "A"}, {false, "B"}});
    // Compared byte for byte: no XML declaration, one space of indent per level, flags as 1 or 0,
    // and a plain newline at the end on every platform.
    EXPECT_EQ(QByteArray("<Data>\n"
                         " <Camera ID=\"A\">\n"
                         "  <Support DPC=\"1\"/>\n"
                         " </Camera>\n"
                         " <Camera ID=\"B\">\n"
                         "  <Support DPC=\"0\"/>\n"
                         " </Camera>\n"
                         "</Data>\n"),
              Contents("Tarvello.cache"));
}

TEST_F(CamerasInfoWriterReaderTest, ReadingAppendsAndAMissingFileChangesNothing)
{
    // No cache exists yet, so the list must come back with just its earlier entry.
    std::vector<CameraAccessInfo> cameras;
    cameras.emplace_back(false, "Earlier");
    EXPECT_EQ((Entries{{false, "Earlier"}}), Read(cameras));

    WriteCache({{true, "A"}});
    std::vector<CameraAccessInfo> more;
    more.emplace_back(false, "Earlier");
    EXPECT_EQ((Entries{{false, "Earlier"}, {true, "A"}}), Read(more));
}

TEST_F(CamerasInfoWriterReaderTest, ToleratedVariantsOfTheCache)
{
    // The root's name does not matter, and a Camera is found at any depth. DPC counts as true for
    // any non-zero decimal number, so "2" and "-1" give true, while "yes", "0x1" and a missing
    // attribute give false. With several Support elements the first in document order wins, even a
    // nested one: Inner's "1" beats the direct child's "0".
    const std::pair<QByteArray, Entries> table[] = {
        {"<Cameras><Camera ID=\"A\"><Support DPC=\"1\"/></Camera></Cameras>", {{true, "A"}}},
        {"<Data><Camera ID=\"A\"><Support DPC=\"2\"/></Camera></Data>", {{true, "A"}}},
        {"<Data><Camera ID=\"A\"><Support DPC=\"-1\"/></Camera></Data>", {{true, "A"}}},
        {"<Data><Camera ID=\"A\"><Support DPC=\"yes\"/></Camera></Data>", {{false, "A"}}},
        {"<Data><Camera ID=\"A\"><Support DPC=\"0x1\"/></Camera></Data>", {{false, "A"}}},
        {"<Data><Camera ID=\"A\"><Support/></Camera></Data>", {{false, "A"}}},
        {"<Data><Group><Camera ID=\"Deep\"><Support DPC=\"1\"/></Camera></Group>"
         "<Camera ID=\"B\"><Support DPC=\"0\"/></Camera></Data>",
         {{true, "Deep"}, {false, "B"}}},
        {"<Data><Camera ID=\"A\"><Inner><Support DPC=\"1\"/></Inner><Support DPC=\"0\"/></Camera></Data>",
         {{true, "A"}}},
        {"<?xml version=\"1.0\"?>\n<Data>\n <Camera ID=\"A\">\n  <Support DPC=\"1\"/>\n </Camera>\n</Data>\n",
         {{true, "A"}}},
        {"<Data/>", {}},
        {"<Data><Camera ID=\"A&#xFFFE;\"><Support DPC=\"1\"/></Camera></Data>", {{true, "A\xEF\xBF\xBE"}}},
    };
    for (const auto& row : table)
    {
        Put("Tarvello.cache", row.first);
        EXPECT_EQ(row.second, ReadCache()) << row.first.constData();
    }
    // The list is not cleared between rows, so this covers the whole table.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(CamerasInfoWriterReaderTest, ACacheThatDoesNotParseIsDroppedWholeWithAWarning)
{
    // The third text holds a complete entry A but never closes its root, so A is lost too. The
    // last needs its length of 9, three bytes plus the six of "<Data>", because it starts with a
    // NUL.
    const QByteArray table[] = {
        "",
        "not a cache",
        "<Data><Camera ID=\"A\"><Support DPC=\"1\"/></Camera>",
        QByteArray("\x00\xff\xfe<Data>", 9),
    };
    for (const QByteArray& contents : table)
    {
        Put("Tarvello.cache", contents);
        // Cleared per row, so that the count below belongs to this text alone.
        warnings.clear();
        std::vector<CameraAccessInfo> cameras;
        cameras.emplace_back(true, "Kept");
        EXPECT_EQ((Entries{{true, "Kept"}}), Read(cameras)) << contents.constData();
        // Must be fatal, as the next line indexes the first warning.
        ASSERT_EQ(1, warnings.size()) << contents.constData();
        EXPECT_TRUE(warnings[0].contains("Tarvello.cache")) << warnings[0].toStdString();
    }
}

TEST_F(CamerasInfoWriterReaderTest, ADamagedEntryIsSkippedWithAWarningAndTheOthersAreKept)
{
    // Unlike a parse failure, these documents are well formed and cost just the bad entry: a
    // Camera without Support, one without an ID, and one whose ID is empty.
    const std::pair<QByteArray, Entries> table[] = {
        {"<Data><Camera ID=\"A\"><Support DPC=\"1\"/></Camera><Camera ID=\"B\"/>"
         "<Camera ID=\"C\"><Support DPC=\"0\"/></Camera></Data>",
         {{true, "A"}, {false, "C"}}},
        {"<Data><Camera ID=\"A\"><Support DPC=\"1\"/></Camera><Camera><Support DPC=\"1\"/></Camera></Data>",
         {{true, "A"}}},
        {"<Data><Camera ID=\"\"><Support DPC=\"1\"/></Camera><Camera ID=\"B\"><Support DPC=\"1\"/></Camera></Data>",
         {{true, "B"}}},
    };
    for (const auto& row : table)
    {
        Put("Tarvello.cache", row.first);
        warnings.clear();
        std::vector<CameraAccessInfo> cameras;
        cameras.emplace_back(true, "Kept");
        Entries expected = {{true, "Kept"}};
        expected.insert(expected.end(), row.second.begin(), row.second.end());
        EXPECT_EQ(expected, Read(cameras)) << row.first.constData();
        ASSERT_EQ(1, warnings.size()) << row.first.constData();
        EXPECT_TRUE(warnings[0].contains("Tarvello.cache")) << warnings[0].toStdString();
    }
}

TEST_F(CamerasInfoWriterReaderTest, ADamagedCacheIsReplacedByTheNextWrite)
{
    Put("Tarvello.cache", "<Data><Camera ID=\"A\"><Support DPC=\"1\"/></Camera><Camera ID=\"B\"/>");
    EXPECT_TRUE(ReadCache().empty());
    WriteCache({{false, "C"}});
    EXPECT_EQ((Entries{{false, "C"}}), ReadCache());
}

TEST_F(CamerasInfoWriterReaderTest, AnEmptyCacheLeavesTheFileAsItWas)
{
    // Writing an empty list does not touch the disk: it neither replaces a damaged cache nor
    // creates a new one. It follows that an empty list cannot be used to clear the cache.
    const QByteArray damaged = "<Data><Camera ID=\"A\">";
    Put("Tarvello.cache", damaged);
    WriteCache({});
    EXPECT_EQ(damaged, Contents("Tarvello.cache"));

    QFile::remove("Tarvello.cache");
    WriteCache({});
    EXPECT_FALSE(QFile::exists("Tarvello.cache"));
}

TEST_F(CamerasInfoWriterReaderTest, ACacheThatCannotBeWrittenIsLeftAlone)
{
    // A directory under the cache's name blocks the path, which makes the write fail without
    // depending on file permissions.
    ASSERT_TRUE(QDir().mkdir("Tarvello.cache"));
    WriteCache({{true, "A"}});
    EXPECT_TRUE(QFileInfo("Tarvello.cache").isDir());
    // Checked before the read below, so the warning must come from the write.
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(ReadCache().empty());
}

TEST_F(CamerasInfoWriterReaderTest, SettingsKeepTheCallersDefaultsUntilStored)
{
    // Both arguments are in and out: with no settings file, all four combinations of defaults must
    // come back unchanged.
    for (bool tutorialDefault : {false, true})
        for (bool detectionDefault : {false, true})
        {
            bool tutorial = tutorialDefault;
            bool detection = detectionDefault;
            CamerasInfoWriterReader::GetConfigInfo(tutorial, detection);
            EXPECT_EQ(tutorialDefault, tutorial);
            EXPECT_EQ(detectionDefault, detection);
        }

    Put("Tarvello.ini", "[info]\nAutomaticDetection=false\n");
    bool tutorial = true;
    bool detection = true;
    CamerasInfoWriterReader::GetConfigInfo(tutorial, detection);
    EXPECT_TRUE(tutorial) << "a missing key keeps the default";
    EXPECT_FALSE(detection);
}

TEST_F(CamerasInfoWriterReaderTest, SettingsRoundTripInTheInfoGroup)
{
    // Each row changes at least one value against the row before, so a write that failed to
    // replace the old settings would show.
    const std::pair<bool, bool> table[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& row : table)
    {
        bool tutorial = row.first;
        bool detection = row.second;
        CamerasInfoWriterReader::SetConfigInfo(tutorial, detection);
        // Read directly from disk, so the settings must have been flushed by the time
        // SetConfigInfo returns.
        const QByteArray text = Contents("Tarvello.ini");
        EXPECT_TRUE(text.contains("[info]")) << text.constData();
        EXPECT_TRUE(text.contains(QByteArray("TutorialFinished=") + (row.first ? "true" : "false"))) << text.constData();
        EXPECT_TRUE(text.contains(QByteArray("AutomaticDetection=") + (row.second ? "true" : "false")))
            << text.constData();

        // Start from the opposite values; otherwise a read that changed nothing would pass.
        bool readTutorial = !row.first;
        bool readDetection = !row.second;
        CamerasInfoWriterReader::GetConfigInfo(readTutorial, readDetection);
        EXPECT_EQ(row.first, readTutorial);
        EXPECT_EQ(row.second, readDetection);
    }
}

} // namespace
