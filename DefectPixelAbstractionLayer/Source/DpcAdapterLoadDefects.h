/*
 * Declares the adapter for a camera table that holds vertical defects only: single pixels, runs
 * within one column and whole columns. The public methods speak in sets and defects, and the
 * private helpers translate. On the way to the camera a defect becomes a Span and then a 16-bit
 * record; on the way back toDefect makes a defect from the record. The sensor size ties the two
 * directions together, since it decides when a run of rows counts as a whole column.
 */
#ifndef DPAL_DPCADAPTERLOADDEFECTS_H
#define DPAL_DPCADAPTERLOADDEFECTS_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "DefectPixelAbstractionLayer/Source/LoadDefects.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// The column masking table of older GigE cameras, shown as the one set "ColumnMaskingTable".
class DpcAdapterLoadDefects : public DpcAdapter
{
public:
    // Limits both directions: a longer list is refused before writing, and a larger count reported
    // by the camera is refused before reading.
    static constexpr std::size_t MaxEntries = 64;

    explicit DpcAdapterLoadDefects(boost::shared_ptr<CameraAbstraction> camera);
    ~DpcAdapterLoadDefects();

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

    // The table record (column, first row, last row) of a pixel, pixel column or column.
    void convert2_x_yStart_yStop(const boost::shared_ptr<SensorDefect>& defect, std::uint16_t& x,
                                 std::uint16_t& yStart, std::uint16_t& yStop);

private:
    // A run of rows in column x, with both first and last included, so a single pixel has first
    // equal to last.
    struct Span
    {
        std::int64_t x;
        std::int64_t first;
        std::int64_t last;
    };

    // Throws for a kind outside the three supported ones, so callers that want a plain answer ask
    // isSupported first.
    Span toSpan(const boost::shared_ptr<SensorDefect>& defect) const;
    bool isSupported(const boost::shared_ptr<SensorDefect>& defect) const;
    // Throws if the rows are reversed or the record does not lie on the sensor.
    boost::shared_ptr<SensorDefect> toDefect(std::uint16_t x, std::uint16_t first, std::uint16_t last) const;

    std::int32_t m_sensorWidth;
    std::int32_t m_sensorHeight;
    // The boolean camera feature found at construction; reading and setting the enabled state both
    // go through it.
    std::string m_featureName;
    boost::shared_ptr<CorrectionSet> m_correctionSet;
    // Has to stay declared after the sensor size and the feature name: the constructor reads those
    // from its parameter before moving it in here.
    boost::shared_ptr<CameraAbstraction> m_camera;
    std::vector<SensorDefectType> m_supportedSensorDefects;
};

} // namespace DPC
} // namespace QRV

#endif
