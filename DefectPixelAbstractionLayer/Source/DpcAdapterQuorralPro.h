#ifndef DPAL_DPCADAPTERQUORRALPRO_H
#define DPAL_DPCADAPTERQUORRALPRO_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "DefectPixelAbstractionLayer/Source/FileInterface.h"
#include "DefectPixelAbstractionLayer/Source/GenericFileFormat.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// Little-endian values of a GFF file. A value that does not lie wholly inside the bytes
// raises QRV::System::Exception.
std::uint16_t read16(const std::vector<std::uint8_t>& bytes, std::uint32_t position);
std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::uint32_t position);

// Pixels of the first data set in the file's PDA1 block, up to its end marker.
SensorDefectList getSensorDefectsListFromRawData(const std::vector<std::uint8_t>& bytes);

// "Gain", "ExposureTime" and "Temperature" as far as their tags occur in the bytes;
// a value that cannot be read is -999999.0.
std::map<std::string, double> GetCorrectionSetMetadata(const std::vector<std::uint8_t>& bytes);

// The (row, column) pairs of pixel defects in ascending order, for CoordsToVector.
// Raises QRV::System::Exception when the list holds a defect that is not a pixel.
std::vector<GFF::RowColumnPair> GetSortedRowColumnPairs(const SensorDefectList& defects);

// Correction sets of the Quorral Pro family: one GFF DPC file per set, named "DPC_...".
class DpcAdapterQuorralPro : public DpcAdapter
{
public:
    explicit DpcAdapterQuorralPro(boost::shared_ptr<CameraAbstraction> camera);
    ~DpcAdapterQuorralPro() = default;

    int GetSensorWidth() override;
    int GetSensorHeight() override;
    CorrectionSetList GetAvailableCorrectionSets() override;
    CorrectionSetList GetAvailableCorrectionSetsWithMetadata() override;
    CorrectionSetPtr GetDefaultCorrectionSet() override;
    void SetDefaultCorrectionSet(const CorrectionSetPtr& set) override;
    bool IsCorrectionSetEnabled(const CorrectionSetPtr& set) override;
    void SetCorrectionSetEnabled(const CorrectionSetPtr& set, const bool& enabled) override;
    std::vector<SensorDefectType> GetAvailableDefectTypes() override;
    bool IsCorrectionSetReadable(const CorrectionSetPtr& set) override;
    SensorDefectList ReadCorrectionSet(const CorrectionSetPtr& set) override;
    bool IsCorrectionSetWritable(const CorrectionSetPtr& set) override;
    bool IsCorrectionSetAvailable(const CorrectionSetPtr& set) override;
    void WriteCorrectionSet(const CorrectionSetPtr& set, const SensorDefectList& defects) override;
    bool IsSpaceSufficient(const CorrectionSetPtr& set, const SensorDefectList& defects) override;
    bool IsCorrectionSetValid(const CorrectionSetPtr& set, const SensorDefectList& defects) override;
    void RestoreFactorySettings(const CorrectionSetPtr& set) override;
    bool IsRestoreFactorySettingsAvailable(const CorrectionSetPtr& set) override;
    void EraseCorrectionSet(CorrectionSetPtr& set) override;

    // 0x2800 for writable sets, else 0x2000, OR the number after the last "_" of the name.
    // A name without such a number raises QRV::System::Exception.
    std::uint16_t GetDatasetFileId(const CorrectionSetPtr& set);

    static SensorDefectList getSensorDefectsListFromRawData(const std::vector<std::uint8_t>& bytes);
    static std::map<std::string, double> GetCorrectionSetMetadata(const std::vector<std::uint8_t>& bytes);

private:
    boost::optional<std::uint16_t> findDatasetFileId(const CorrectionSetPtr& set);
    boost::shared_ptr<FileInterface> getFileForCorrectionSet(const CorrectionSetPtr& set);
    boost::shared_ptr<FileInterface> requireFileForWriting(const CorrectionSetPtr& set);
    CorrectionSetList __GetAvailableCorrectionSets(bool withMetadata);
    void getCorrectionSetRawData(const CorrectionSetPtr& set, std::vector<std::uint8_t>& bytes,
                                 std::uint64_t maximum);
    void EraseCorrectionSetImpl(const CorrectionSetPtr& set);
    void writeDescription(const std::string& fileName, const std::string& description);
    void restoreDpcMode(const std::string& mode);

    CorrectionSetList m_setCache;
    std::int32_t m_cacheKind;
    std::int32_t m_sensorWidth;
    std::int32_t m_sensorHeight;
    std::vector<SensorDefectType> m_supportedDefectTypes;
    boost::shared_ptr<CameraAbstraction> m_camera;
};

} // namespace DPC
} // namespace QRV

#endif
