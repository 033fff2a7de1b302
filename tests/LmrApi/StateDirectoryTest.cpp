#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <cctype>
#include <filesystem>
#include <fstream>

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

class StateDirectoryTest : public TestSupport::VirtualSystemTest
{
protected:
    // The two files differ only in the fifth flag, and only UserSet, which has it set, is expected
    // to survive a restart. FindFeature's result is used unchecked, so the file profile must
    // contain Gain and ExposureAuto.
    static CameraProfile Profile(const std::string& id)
    {
        FileAccessOptions options;
        options.files = {FileProfile{"UserSet", 64, true, true, true, {}},
                         FileProfile{"Scratch", 64, true, true, false, {}}};
        CameraProfile profile = TestSupport::MakeFileProfile(id, options);
        profile.FindFeature("Gain")->persistent = true;
        profile.FindFeature("ExposureAuto")->persistent = true;
        return profile;
    }
};

TEST_F(StateDirectoryTest, StoredFilesMemoryAndSettingsSurviveRecreatingTheSystem)
{
    {
        // The inner block releases the CameraPtr before the system that it belongs to is
        // restarted.
        const CameraPtr camera = AddOpenCamera(Profile("Keep/1"));
        ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10004, {0xDE, 0xAD}));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->SetValue(7.5));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->SetValue("Continuous"));
        // Width is not marked persistent in Profile, so this value, unlike the two before it, must
        // be lost.
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Width")->SetValue(2048));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().SetContent("UserSet", {1, 2, 3}));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().SetContent("Scratch", {4, 5}));
    }
    // FlushState is not called first, so the state has to be on disk by the time the restart is
    // through.
    RestartSystem();

    const CameraPtr camera = AddOpenCamera(Profile("Keep/1"));
    std::vector<std::uint8_t> bytes(2);
    ASSERT_EQ(LmrErrorSuccess, camera->ReadMemory(0x10004, bytes));
    EXPECT_EQ((std::vector<std::uint8_t>{0xDE, 0xAD}), bytes);
    double gain = 0;
    std::string mode;
    std::int64_t width = 0;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->GetValue(gain));
    EXPECT_EQ(7.5, gain);
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->GetValue(mode));
    EXPECT_EQ("Continuous", mode);
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Width")->GetValue(width));
    EXPECT_EQ(1024, width) << "settings that are not persistent start over";

    std::vector<std::uint8_t> content;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().GetContent("UserSet", content));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3}), content);
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().GetContent("Scratch", content));
    EXPECT_TRUE(content.empty());
    // FileSize reports on the file that FileSelector names, so the selector is set first. The 3
    // read into width below is the number of bytes in UserSet.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("UserSet"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileSize")->GetValue(width));
    EXPECT_EQ(3, width);

    AddCamera(Profile("Other"));
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Other")->Files().GetContent("UserSet", content));
    EXPECT_TRUE(content.empty()) << "each camera ID has its own storage";
}

TEST_F(StateDirectoryTest, StoredStateThatNoLongerFitsTheProfileIsIgnored)
{
    {
        const CameraPtr camera = AddOpenCamera(Profile("Shrink"));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Files().SetContent("UserSet", std::vector<std::uint8_t>(40, 1)));
        ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10000, {9}));
    }
    RestartSystem();
    CameraProfile smaller = Profile("Shrink");
    // The 40 stored bytes exceed the new capacity of 16. The content is dropped as a whole, not
    // cut to its first 16 bytes.
    smaller.files[0].capacity = 16;
    smaller.memoryRegions[0].size = 128;
    AddCamera(smaller);
    std::vector<std::uint8_t> content;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Files().GetContent("UserSet", content));
    EXPECT_TRUE(content.empty());
    // Starts at 1 so that a read which leaves it untouched cannot pass for the expected 0. The
    // address is still readable in the smaller region, yet the 9 stored for the former size is not
    // taken over.
    std::uint32_t value = 1;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Memory().ReadRegister(0x10000, value));
    EXPECT_EQ(0u, value);
}

TEST_F(StateDirectoryTest, AnyCameraIdAndFileNameKeepsAStateOfItsOwn)
{
    // Many file systems allow 255 bytes in a name, which 256 letters exceed by one. A slash cannot
    // appear in a name at all, and 86 of them come to 258 characters if each is written as three.
    const std::string longPlain(256, 'A');
    const std::string longEscaped(86, '/');
    const std::string longFile(124, 'F');
    struct Row
    {
        std::string id;
        std::string file;
        std::vector<std::uint8_t> content;
    };
    // The IDs made of 300 letters differ only in their last character, so cutting names to a fixed
    // length would merge them. The LongFile rows put the same question to two files of one camera.
    const Row table[] = {
        {longPlain, "UserSet", {1}},
        {longPlain + "-2", "UserSet", {2}},
        {std::string(300, 'A') + "1", "UserSet", {3}},
        {std::string(300, 'A') + "2", "UserSet", {4}},
        {longEscaped, "UserSet", {5}},
        {"LongFile", longFile, {6}},
        {"LongFile", longFile + "2", {7}},
    };
    // Collects the files of every row with this ID before the camera is added, so both LongFile
    // rows end up in one profile.
    const auto addCamera = [&](const std::string& id) {
        CameraProfile profile = Profile(id);
        for (const Row& row : table)
            if (row.id == id)
                profile.files.push_back(FileProfile{row.file, 64, true, true, true, {}});
        AddCamera(profile);
    };
    // All rows are written before any is read back. If two of them shared storage, the later
    // content would replace the earlier and the second loop would see it.
    for (const Row& row : table)
    {
        if (!GetDevice(row.id))
            addCamera(row.id);
        ASSERT_EQ(LmrErrorSuccess, GetDevice(row.id)->Files().SetContent(row.file, row.content)) << row.id;
    }
    FlushState();
    RestartSystem();

    for (const Row& row : table)
    {
        // The restart leaves no devices behind, so each ID is added again when its first row comes
        // up.
        if (!GetDevice(row.id))
            addCamera(row.id);
        std::vector<std::uint8_t> content;
        EXPECT_EQ(LmrErrorSuccess, GetDevice(row.id)->Files().GetContent(row.file, content)) << row.id;
        EXPECT_EQ(row.content, content) << row.id << " / " << row.file;
    }
}

std::string Repeated(const std::string& piece, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

std::string HexOf(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text)
    {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

// A name the file system takes, 255 bytes a component, is the name on disk; one byte more is shortened to a
// prefix, '~' and a hash. Camera IDs are escaped (%xx for each byte of a multi-byte character), file names are
// stored as hex with ".bin", so a file's stored name has an even length: 254 is the longest kept one.
TEST_F(StateDirectoryTest, NamesTheFileSystemTakesStayAsTheyAreOnlyLongerOnesAreShortened)
{
    namespace fs = std::filesystem;
    const std::string umlaut = "\xc3\xa4"; // escaped as %c3%a4, six bytes on disk
    struct Row
    {
        const char* what;
        std::string id;
        std::string file;
        std::size_t onDisk; // bytes of the folder name, or of the file's stored name where the file is the case
        bool kept;
    };
    const std::string plainId = "Plain";
    const Row table[] = {
        {"folder of 255 bytes", std::string(255, 'A'), "UserSet", 255, true},
        {"folder of 256 bytes", std::string(256, 'A'), "UserSet", 256, false},
        {"escaped folder of 255 bytes", Repeated(umlaut, 42) + "ABC", "UserSet", 255, true},
        {"escaped folder of 256 bytes", Repeated(umlaut, 42) + "ABCD", "UserSet", 256, false},
        {"file stored under 254 bytes", plainId, std::string(125, 'F'), 254, true},
        {"file stored under 256 bytes", plainId, std::string(126, 'F'), 256, false},
        {"multi-byte file stored under 254 bytes", plainId, Repeated("\xc3\xa9", 62) + "x", 254, true},
        {"multi-byte file stored under 256 bytes", plainId, Repeated("\xc3\xa9", 63), 256, false},
    };
    const auto escaped = [](const std::string& id) {
        std::string name;
        for (unsigned char c : id)
            name += std::isalnum(c) || c == '-' || c == '_' || c == '.' ? std::string(1, char(c)) : "%" + HexOf(std::string(1, char(c)));
        return name;
    };
    const auto profileOf = [&](const std::string& id) {
        CameraProfile profile = Profile(id);
        for (const Row& row : table)
            if (row.id == id && row.file != "UserSet")
                profile.files.push_back(FileProfile{row.file, 64, true, true, true, {}});
        return profile;
    };
    std::uint8_t next = 1;
    for (const Row& row : table)
    {
        if (!GetDevice(row.id))
            AddCamera(profileOf(row.id));
        ASSERT_EQ(LmrErrorSuccess, GetDevice(row.id)->Files().SetContent(row.file, {next++})) << row.what;
    }
    FlushState();

    const fs::path root(GetStateDirectory());
    for (const Row& row : table)
    {
        SCOPED_TRACE(row.what);
        const bool fileCase = row.file != "UserSet";
        const std::string plain = fileCase ? HexOf(row.file) + ".bin" : escaped(row.id);
        ASSERT_EQ(row.onDisk, plain.size()) << "the table's own arithmetic";
        const fs::path parent = fileCase ? root / escaped(row.id) / "files" : root;
        std::error_code tooLong;
        EXPECT_EQ(row.kept, fs::exists(parent / plain, tooLong));
        if (row.kept)
            continue;
        // The shortened name keeps a readable prefix of the plain one, cut where no escape is split.
        const std::string prefix = plain.substr(0, 150);
        std::vector<std::string> shortened;
        for (const fs::directory_entry& entry : fs::directory_iterator(parent))
        {
            const std::string name = entry.path().filename().string();
            if (name.compare(0, prefix.size(), prefix) == 0 && name.find('~') != std::string::npos)
                shortened.push_back(name);
        }
        ASSERT_EQ(1u, shortened.size());
        EXPECT_LE(shortened.front().size(), 255u);
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        EXPECT_NE(".tmp", entry.path().extension()) << entry.path();

    RestartSystem();
    next = 1;
    for (const Row& row : table)
    {
        if (!GetDevice(row.id))
            AddCamera(profileOf(row.id));
        std::vector<std::uint8_t> content;
        EXPECT_EQ(LmrErrorSuccess, GetDevice(row.id)->Files().GetContent(row.file, content)) << row.what;
        EXPECT_EQ(std::vector<std::uint8_t>{next++}, content) << row.what;
    }
}

// Names of 201 to 255 bytes, which a file system holds, were stored as they are before names were ever shortened:
// a camera of such an ID, and a file of such a name, find that state again.
TEST_F(StateDirectoryTest, StateStoredUnderNamesOfUpTo255BytesIsFoundAgain)
{
    namespace fs = std::filesystem;
    struct Row
    {
        const char* what;
        std::string id;
        std::string file;
    };
    const Row table[] = {
        {"folder of 201 bytes", std::string(201, 'B'), "UserSet"},
        {"folder of 230 bytes", std::string(230, 'B'), "UserSet"},
        {"folder of 255 bytes", std::string(255, 'B'), "UserSet"},
        {"file stored under 202 bytes", "Earlier", std::string(99, 'G')},
        {"file stored under 254 bytes", "Earlier", std::string(125, 'G')},
    };
    const fs::path root(GetStateDirectory());
    std::uint8_t next = 1;
    for (const Row& row : table)
    {
        const fs::path files = root / row.id / "files";
        fs::create_directories(files);
        std::ofstream(files / (HexOf(row.file) + ".bin"), std::ios::binary) << char(next++);
        std::string memory;
        for (std::uint64_t value : {std::uint64_t(0x10000), std::uint64_t(256)})
            for (int i = 0; i < 8; ++i)
                memory += char((value >> (8 * i)) & 0xFF);
        memory += std::string(256, char(0x5A));
        std::ofstream(root / row.id / "memory.bin", std::ios::binary) << memory;
    }

    next = 1;
    for (const Row& row : table)
    {
        SCOPED_TRACE(row.what);
        if (!GetDevice(row.id))
        {
            CameraProfile profile = Profile(row.id);
            for (const Row& other : table)
                if (other.id == row.id && other.file != "UserSet")
                    profile.files.push_back(FileProfile{other.file, 64, true, true, true, {}});
            AddCamera(profile);
        }
        std::vector<std::uint8_t> content;
        EXPECT_EQ(LmrErrorSuccess, GetDevice(row.id)->Files().GetContent(row.file, content));
        EXPECT_EQ(std::vector<std::uint8_t>{next++}, content);
        std::uint32_t value = 0;
        EXPECT_EQ(LmrErrorSuccess, GetDevice(row.id)->Memory().ReadRegister(0x10000, value));
        EXPECT_EQ(0x5A5A5A5Au, value);
    }
}

TEST_F(StateDirectoryTest, AFileThatCannotBeSavedFailsItsCloseAndIsSavedOnceItCan)
{
    namespace fs = std::filesystem;
    const CameraPtr camera = AddOpenCamera(Profile("Blocked"));
    const fs::path folder = fs::path(GetStateDirectory()) / "Blocked";
    fs::remove_all(folder);
    // A regular file now has the name of the camera's folder, so nothing can be created below that
    // path. The stream is a temporary and closes at the end of the statement, before any file
    // operation runs.
    std::ofstream(folder.string()) << "in the way";

    // RunCommand is expected to succeed even when the file operation fails; the outcome is read
    // from FileOperationStatus. The selector has to be set first, as it chooses what Execute does.
    const auto execute = [&](const std::string& operation) {
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue(operation));
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
        std::string status;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationStatus")->GetValue(status));
        return status;
    };
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("UserSet"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOpenMode")->SetValue("Write"));
    ASSERT_EQ("Success", execute("Open"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessOffset")->SetValue(0));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessLength")->SetValue(std::int64_t(2)));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessBuffer")->SetValue(std::vector<std::uint8_t>{8, 9}));
    ASSERT_EQ("Success", execute("Write"));
    // Write still reports Success with the folder blocked. The failed save shows only when the
    // file is closed.
    EXPECT_EQ("Failure", execute("Close")) << "the camera's storage could not be written";

    fs::remove(folder);
    // With the path free again, the flush has to save the bytes 8 and 9 still held from the failed
    // close; the restart then proves that they reached the disk.
    FlushState();
    RestartSystem();
    AddCamera(Profile("Blocked"));
    std::vector<std::uint8_t> content;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Blocked")->Files().GetContent("UserSet", content));
    EXPECT_EQ((std::vector<std::uint8_t>{8, 9}), content) << "the failed save is tried again";
}

}
