/*
 * Reads and writes the memory of an open virtual camera and checks the byte order, the borders of
 * the mapped regions and the error codes. Each test opens the same camera, whose regions are laid
 * out in OpenCamera. Some checks reach the same bytes through the device's register calls instead.
 */
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

class CameraMemoryTest : public TestSupport::VirtualSystemTest
{
protected:
    CameraPtr OpenCamera()
    {
        CameraProfile profile = TestSupport::MakeBasicProfile("Mem1");
        MemoryRegionProfile adjacent;
        // This region begins right where mapped memory of the basic profile ends, which lets one
        // access span both.
        adjacent.address = 0x10100;
        adjacent.size = 16;
        profile.memoryRegions.push_back(adjacent);
        MemoryRegionProfile readOnly;
        readOnly.address = 0x20000;
        readOnly.size = 8;
        readOnly.writable = false;
        readOnly.initialContent = {0x00, 0x00, 0x01, 0x02};
        profile.memoryRegions.push_back(readOnly);
        return AddOpenCamera(profile);
    }
};

TEST_F(CameraMemoryTest, WrittenBytesReadBackAcrossAdjacentRegions)
{
    const CameraPtr camera = OpenCamera();
    const std::vector<std::uint8_t> written{1, 2, 3, 4, 5, 6};
    std::uint32_t completed = 0;
    // The six bytes run from 0x100FD to 0x10102: three before the border at 0x10100 and three
    // after it.
    EXPECT_EQ(LmrErrorSuccess, camera->WriteMemory(0x100FD, written, completed));
    EXPECT_EQ(6u, completed);
    std::vector<std::uint8_t> read(6);
    EXPECT_EQ(LmrErrorSuccess, camera->ReadMemory(0x100FD, read));
    EXPECT_EQ(written, read);
}

TEST_F(CameraMemoryTest, RegistersAreMostSignificantByteFirst)
{
    const CameraPtr camera = OpenCamera();
    std::vector<std::uint8_t> bytes(4);
    ASSERT_EQ(LmrErrorSuccess, camera->ReadMemory(0x20000, bytes));
    EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0x02}), bytes);
    std::uint32_t value = 0;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Mem1")->Memory().ReadRegister(0x20000, value));
    // 0x00000102 is 1 * 256 + 2 = 258.
    EXPECT_EQ(258u, value);
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Mem1")->Memory().WriteRegister(0x10000, 64));
    ASSERT_EQ(LmrErrorSuccess, camera->ReadMemory(0x10000, bytes));
    EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x40}), bytes);
}

TEST_F(CameraMemoryTest, UnmappedReadOnlyAndEmptyAccessFail)
{
    const CameraPtr camera = OpenCamera();
    std::vector<std::uint8_t> bytes(4, 0xEE);
    EXPECT_EQ(LmrErrorInvalidAccess, camera->ReadMemory(0x0, bytes));
    // The region ends at 0x10110, and four bytes from 0x1010E would need two more.
    EXPECT_EQ(LmrErrorInvalidAccess, camera->ReadMemory(0x1010E, bytes)) << "runs past the mapped end";
    EXPECT_EQ((std::vector<std::uint8_t>(4, 0xEE)), bytes) << "a failed read fills nothing";
    EXPECT_EQ(LmrErrorInvalidAccess, camera->WriteMemory(0x20000, {1, 2, 3, 4}));
    // Address plus length wraps round past 64 bits to 2, so a plain end-of-range comparison would
    // be fooled.
    EXPECT_EQ(LmrErrorInvalidAccess, camera->WriteMemory(0xFFFFFFFFFFFFFFFEull, {1, 2, 3, 4}));
    std::vector<std::uint8_t> empty;
    EXPECT_EQ(LmrErrorBadParameter, camera->ReadMemory(0x10000, empty));
    ASSERT_EQ(LmrErrorSuccess, camera->Close());
    EXPECT_EQ(LmrErrorDeviceNotOpen, camera->ReadMemory(0x10000, bytes));
}

}
