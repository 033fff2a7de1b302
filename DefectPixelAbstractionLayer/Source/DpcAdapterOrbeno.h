#ifndef DPAL_DPCADAPTERORBENO_H
#define DPAL_DPCADAPTERORBENO_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "DefectPixelAbstractionLayer/Source/DpcFileOrbeno.h"
#include "DefectPixelAbstractionLayer/Source/FileInterface.h"
#include "DefectPixelAbstractionLayer/Source/ReverseCapability.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace QRV {
namespace DPC {

// The kinds the Orbeno DPC file can hold: Pixel, Row, PixelRow.
std::vector<SensorDefectType> initializeSupportedSensorDefectTypes();

// The reversals the camera offers, from its feature list; None when the list cannot be read.
ReverseCapability getReverseCapability(boost::shared_ptr<CameraAbstraction> camera);

// Correction sets of an Orbeno camera: the entries of "CorrectionSet", each stored in its own
// camera file "DefectPixelCorrection" + set name as an Orbeno DPC file.
class DpcAdapterOrbeno : public DpcAdapter
{
public:
    explicit DpcAdapterOrbeno(boost::shared_ptr<CameraAbstraction> camera);
    ~DpcAdapterOrbeno();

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
    void EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set) override;

    void SetCorrectionSelectorToDPC();
    void SetCorrectionSetSelector(const boost::shared_ptr<CorrectionSet>& set);
    boost::shared_ptr<FileInterface> getFileForCorrectionSet(const boost::shared_ptr<CorrectionSet>& set);
    std::vector<std::uint8_t> ConvertDefectsListToBinary(const std::vector<boost::shared_ptr<SensorDefect>>& defects);

protected:
    // Adds the Pixel, PixelRow and Row defects in list order and leaves the other kinds out.
    // Coordinates are checked against the sensor before they are cut to the builder's 16 bits.
    void addDefectsToBuilder(DpcFileOrbeno& builder, const std::vector<boost::shared_ptr<SensorDefect>>& defects);

    std::int32_t sensorWidth;
    std::int32_t sensorHeight;
    std::vector<SensorDefectType> supportedDefectTypes;
    boost::shared_ptr<CameraAbstraction> camera;
};

} // namespace DPC
} // namespace QRV

#endif
