/*
 * Gives the file access tests a virtual camera with chosen files, and helpers to see what an
 * operation did from outside. A test adds the camera first, since the device helpers look it up by
 * its fixed id, and then runs file operations on it. Results can be checked in three ways: the
 * error caught as plain values, the content held by the device, and the logged feature calls.
 * RecordingObserver adds the progress values and can request an abort.
 */
#ifndef TESTS_QRVTOOLS_FILECAMERAFIXTURE_H
#define TESTS_QRVTOOLS_FILECAMERAFIXTURE_H

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"
#include "QRVTools/src/TaskObserver.h"
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace FileCameraTesting {

// What an operation threw, so that cases can be compared in tables.
struct CaughtError
{
    bool thrown = false;
    std::string message;
    // True when the error came as a FeatureHelper exception, which carries an SDK code; for a
    // System exception the code below stays LmrErrorSuccess.
    bool feature = false;
    LmrErrorType code = LmrErrorSuccess;
};

// Returns the default value, with thrown false and an empty message, when the body succeeds, so
// tables can use "" for no error. Exceptions of other types are not caught here and reach the
// test.
inline CaughtError CatchError(const std::function<void()>& body)
{
    CaughtError caught;
    try
    {
        body();
    }
    catch (const QRV::FeatureHelper::Exception& error)
    {
        caught = CaughtError{true, error.GetMessage(), true, error.GetError()};
    }
    catch (const QRV::System::Exception& error)
    {
        caught = CaughtError{true, error.GetMessage(), false, LmrErrorSuccess};
    }
    return caught;
}

inline LmrApi::Virtual::FileProfile MakeFile(const std::string& name, std::vector<std::uint8_t> content = {},
                                             std::uint64_t capacity = 4096, bool available = true)
{
    LmrApi::Virtual::FileProfile file;
    file.name = name;
    file.capacity = capacity;
    file.available = available;
    file.persistent = false;
    file.initialContent = std::move(content);
    return file;
}

// Makes a repeatable pattern that rises by 7 and wraps at 256: Bytes(4) is 1, 8, 15, 22, and index
// 37 gives 260, stored as 4. Another seed makes a second block distinguishable from the first.
inline std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t seed = 1)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t index = 0; index < count; ++index)
    {
        bytes[index] = static_cast<std::uint8_t>(seed + index * 7);
    }
    return bytes;
}

// Keeps the progress values in the order they were reported. Nothing resets the abort flag, so an
// observer aborted before a transfer is still aborted when it starts.
class RecordingObserver : public QRV::FeatureHelper::FileAccess::TaskObserver
{
public:
    void SetProgress(double value) override { progress.push_back(value); }
    void Abort() override { aborted = true; }
    bool IsAborted() override { return aborted; }

    std::vector<double> progress;
    bool aborted = false;
};

// A started SDK with one open virtual camera that offers file access.
class FileCameraTest : public TestSupport::VirtualSystemTest
{
public:
    // Dereferences the lookup result directly, so the camera must have been added and not yet
    // removed.
    LmrApi::Virtual::Device& Device() { return *LmrApi::Virtual::GetDevice(cameraId); }

protected:
    const std::string cameraId = "FileCam";

    // The length limits bound one chunk of a transfer; small maximums force several chunks with
    // little data.
    LmrApi::CameraPtr AddFileCamera(const std::vector<LmrApi::Virtual::FileProfile>& files,
                                    std::int64_t lengthMinimum = 1, std::int64_t lengthMaximum = 512)
    {
        LmrApi::Virtual::FileAccessOptions options;
        options.accessLengthMinimum = lengthMinimum;
        options.accessLengthMaximum = lengthMaximum;
        options.files = files;
        return AddOpenCamera(TestSupport::MakeFileProfile(cameraId, options));
    }

    // Asks the device itself for the bytes, so a check does not depend on the read path under
    // test.
    std::vector<std::uint8_t> Content(const std::string& file)
    {
        std::vector<std::uint8_t> content;
        EXPECT_EQ(LmrErrorSuccess, Device().Files().GetContent(file, content));
        return content;
    }

    // The arguments of the logged calls of one feature operation, in call order.
    static std::vector<std::string> Logged(const std::string& feature, const std::string& operation)
    {
        std::vector<std::string> arguments;
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
        {
            if (call.target == LmrApi::Virtual::CallTarget::Feature && call.feature == feature &&
                call.operation == operation)
            {
                arguments.push_back(call.argument);
            }
        }
        return arguments;
    }
};

} // namespace FileCameraTesting

#endif
