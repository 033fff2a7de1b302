/*
 * Declares an adapter that offers the DpcAdapter interface for one camera whose defects live in a
 * binary flash file. The constants at the top name the files, the status values and the commands
 * used with the flash-file registers. DecodeBinaryDefectFile and CreateBinaryDefectFile stand
 * between the file's bytes and the defect objects callers work with, while the packet and
 * flash-file methods deal in bytes alone. The camera, the sensor size, the correction set, the
 * size limit and the polling settings are kept as members shared by the methods.
 */
#ifndef DPAL_DPCADAPTERVANTRELWITHPYTHON_H
#define DPAL_DPCADAPTERVANTRELWITHPYTHON_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/CameraInfo.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "DefectPixelAbstractionLayer/Source/NeighborByteEncoding.h"
#include "DefectPixelAbstractionLayer/Source/PixelCoords.h"

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

namespace VantrelWithPython {

// These need extern, because a const at namespace scope is otherwise private to each source file.
// The order in which static objects of different source files are set up is not fixed, so a static
// initialiser elsewhere must not read them.
extern const std::string dpcFeatureName;
extern const std::string deviceModelFeatureName;
extern const std::string serialNumberFeatureName;

// 64 bits wide to match the fileId parameters of the download, erase and upload methods.
constexpr std::uint64_t FF_ID_UserDefect = 102101;
constexpr std::uint64_t FF_ID_FactoryDefect = 103100;

// Compare a status as a whole value, not bit by bit. The values share bits: FF_STAT_FILE_VALID
// (0xFFFFF800) contains every bit of FF_STAT_PROCESSING_ERROR (0xFFFFF000), so a mask test for the
// error would also match a valid file, and FF_STAT_NO_FILE_SYSTEM has no bit to test at all.
constexpr std::uint32_t FF_STAT_UNFORMATTED = 0xFFFFFFFF;
constexpr std::uint32_t FF_STAT_ERASED = 0xFFFFFFFE;
constexpr std::uint32_t FF_STAT_FILE_UPLOADING = 0xFFFFFE00;
constexpr std::uint32_t FF_STAT_FILE_INVALID = 0xFFFFFC00;
constexpr std::uint32_t FF_STAT_FILE_VALID = 0xFFFFF800;
constexpr std::uint32_t FF_STAT_PROCESSING = 0xFFFFFFC0;
constexpr std::uint32_t FF_STAT_PROCESSING_ERROR = 0xFFFFF000;
constexpr std::uint32_t FF_STAT_ERASING = 0xFE000000;
constexpr std::uint32_t FF_STAT_ERASE_ERROR = 0xFC000000;
constexpr std::uint32_t FF_STAT_UNAVAILABLE = 0xE0000000;
constexpr std::uint32_t FF_STAT_NO_FILE_SYSTEM = 0;

// Unsigned, so passing one to the 64-bit parameter of writeCommand fills the upper half with
// zeros.
constexpr std::uint32_t FCMD_START_FLASH_FILE_UPLOAD = 2;
constexpr std::uint32_t FCMD_FLASH_FILE_ERASE = 5;
constexpr std::uint32_t FCMD_CLEAR_ERROR = 6;
// Default of the adapter's privilege setting; the camera takes it before an erase or upload.
constexpr std::uint32_t FCMD_SET_FLASH_FILE_PRIVILEGE_LEVEL = 0x50520001;

constexpr std::uint32_t ErasePoolPeriod = 1000;
constexpr std::uint32_t MaxPacketDataSize = 500;

CameraInfo initializeCameraInfo(boost::shared_ptr<CameraAbstraction> camera);

} // namespace VantrelWithPython

// The one correction set "Defect Pixel List" of Vantrel cameras with PYTHON sensors: the user
// defect flash file, moved through the flash-file registers and transfer windows.
class DpcAdapterVantrelWithPython : public DpcAdapter
{
public:
    using Wait = std::function<void(std::chrono::milliseconds)>;

    // A caller that replaces wait must supply a real callable, since calling an empty
    // std::function throws std::bad_function_call.
    struct Settings
    {
        // Defined outside the class on purpose of the language rules: default member initialisers
        // here could not be used by the default argument Settings() of the enclosing class's
        // constructor.
        Settings();

        std::uint32_t privilegeCommand;
        std::chrono::milliseconds pollPeriod;
        // Erasing or storing a file that takes longer than this fails.
        std::chrono::milliseconds pollTimeout;
        // Sleeps the calling thread unless replaced.
        Wait wait;
    };

    // explicit keeps a bare camera pointer from turning into an adapter unnoticed.
    explicit DpcAdapterVantrelWithPython(const boost::shared_ptr<CameraAbstraction>& camera,
                                         const Settings& settings = Settings());
    // Gives up this object's share of the camera and the correction set; either lives on while
    // someone else holds it.
    ~DpcAdapterVantrelWithPython() = default;

    int GetSensorWidth() override;
    int GetSensorHeight() override;
    std::vector<boost::shared_ptr<CorrectionSet>> GetAvailableCorrectionSets() override;
    boost::shared_ptr<CorrectionSet> GetDefaultCorrectionSet() override;
    void SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>& set) override;
    bool IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set) override;
    void SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set, const bool& enabled) override;
    std::vector<SensorDefectType> GetAvailableDefectTypes() override;
    bool IsCorrectionSetReadable(const boost::shared_ptr<CorrectionSet>& set) override;
    std::vector<boost::shared_ptr<SensorDefect>> ReadCorrectionSet(const boost::shared_ptr<CorrectionSet>& set) override;
    bool IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>& set) override;
    bool IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set) override;
    void WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                            const std::vector<boost::shared_ptr<SensorDefect>>& defects) override;
    bool IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>& set,
                           const std::vector<boost::shared_ptr<SensorDefect>>& defects) override;
    bool IsCorrectionSetValid(const boost::shared_ptr<CorrectionSet>& set,
                              const std::vector<boost::shared_ptr<SensorDefect>>& defects) override;
    void RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>& set) override;
    bool IsRestoreFactorySettingsAvailable(const boost::shared_ptr<CorrectionSet>& set) override;
    // Unlike the other methods this takes a non-const reference, so the caller needs a named,
    // modifiable pointer, and must allow for it being changed.
    void EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set) override;

    bool CameraSupportsFlashFileAccess();
    bool HandleErrorStatus();
    // destination carries no size of its own, so the caller must provide room for length bytes.
    bool ReadDataPacket(int offset, std::uint8_t* destination, int length, int packetNumber);
    bool DownloadFlashFile(std::uint64_t fileId, std::vector<std::uint8_t>& bytes);
    std::vector<boost::shared_ptr<SensorDefect>> DecodeBinaryDefectFile(const std::vector<std::uint8_t>& bytes);
    void WriteDataPacket(std::uint32_t offset, const std::uint8_t* source, std::uint32_t length, int packetNumber);
    // status is handed back in 64 bits, while the FF_STAT constants have 32. They widen with
    // zeros, so FF_STAT_UNFORMATTED compares as 0x00000000FFFFFFFF, not as 64 set bits.
    void EraseFlashFile(std::uint64_t fileId, std::uint64_t privilegeCommand, std::uint64_t& status);
    // bytes is a non-const reference; a caller that needs the original content afterwards should
    // keep a copy.
    void UploadFlashFile(std::uint64_t fileId, std::uint64_t privilegeCommand, std::vector<std::uint8_t>& bytes);
    void UploadDefectivePixelList(std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> CreateBinaryDefectFile(const std::vector<boost::shared_ptr<SensorDefect>>& defects,
                                                     CameraInfo cameraInfo);
    bool ValidateDefectivePixelCoordinates(std::vector<PixelCoords>& coordinates, NeighborByteEncoding& encoding);

private:
    std::uint32_t readStatus();
    void writeCommand(std::uint64_t command);
    // Polls the file status until done answers true; keep answers false to poll again.
    template <typename Handle>
    void pollStatus(const char* operation, Handle handle);

    boost::shared_ptr<CameraAbstraction> m_camera;
    std::int32_t m_sensorWidth;
    std::int32_t m_sensorHeight;
    boost::shared_ptr<CorrectionSet> m_correctionSet;
    CameraInfo m_cameraInfo;
    std::uint32_t m_maxFileSize;
    // Held by value, so the caller's Settings object need not outlive the constructor call.
    Settings m_settings;
};

} // namespace DPC
} // namespace QRV

#endif
