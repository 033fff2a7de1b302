/*
 * Sets up an in-memory camera whose features are filled by the constructor and whose files are
 * added by tests through AddFile. One call log is created here and handed to every file, so
 * feature calls and file operations end up in a single ordered record. File lookups return the
 * same objects that AddFile gave to the test.
 */
#include "tests/DefectPixelAbstractionLayer/FakeQuorralCamera.h"

#include <boost/make_shared.hpp>

#include <utility>

namespace QuorralFake {

FakeQuorralCamera::FakeQuorralCamera()
    : log(std::make_shared<TarvelloTest::FakeCallLog>("Fake failure of "))
{
    addIntegerFeature("SensorWidth", 100);
    addIntegerFeature("SensorHeight", 64);
    addIntegerFeature("DPCDatasetFileId", 0x2000);
    addEnumFeature("DPCDatasetAuto", {"Off", "On"}, "On");
    addEnumFeature("DPCMode", {"Off", "On"}, "Off");
    addEnumFeature("FileSelector", {}, "DPC_000");
    addEnumFeature("FileOperationSelector", {"Open", "Close", "Read", "Write", "Delete", "WriteDescription"}, "Open");
    addStringFeature("FileDescriptionBuffer", "");
    addCommandFeature("FileOperationExecute");
}

boost::shared_ptr<FakeQuorralFile> FakeQuorralCamera::AddFile(const std::string& name,
                                                              std::vector<std::uint8_t> content,
                                                              std::uint64_t sizeMax)
{
    const auto file = boost::make_shared<FakeQuorralFile>(name, std::move(content), sizeMax, log);
    // A name added twice replaces the map entry; a pointer from the first call still works and
    // logs, but lookups no longer find it.
    files[name] = file;
    addEnumEntry("FileSelector", name);
    return file;
}

void FakeQuorralCamera::onCall(const std::string& operation, const std::string& name, const std::string& argument)
{
    // The comma appears only with an argument: "Op", "A" and "1" give "Op(A,1)", while an empty
    // argument gives "Op(A)".
    log->record(operation + "(" + name + (argument.empty() ? "" : "," + argument) + ")");
}

bool FakeQuorralCamera::IsFileAccessSupported()
{
    return true;
}

std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> FakeQuorralCamera::GetFiles()
{
    enter("GetFiles");
    std::vector<boost::shared_ptr<QRV::DPC::FileInterface>> all;
    // The map is sorted by key, so files come out in name order, not in the order they were added.
    for (const auto& file : files)
    {
        all.push_back(file.second);
    }
    return all;
}

boost::shared_ptr<QRV::DPC::FileInterface> FakeQuorralCamera::GetFile(const std::string& name)
{
    enter("GetFile", name);
    const auto found = files.find(name);
    if (found == files.end())
    {
        // An unknown name yields a null pointer, not an exception.
        return nullptr;
    }
    return found->second;
}

} // namespace QuorralFake
