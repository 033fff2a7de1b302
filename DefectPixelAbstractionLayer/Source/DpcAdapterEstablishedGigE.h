/*
 * Declares the adapter that presents a camera's defect masking table, a list of rectangles given
 * by x, y, width and height, through the general DpcAdapter interface. Callers deal in
 * CorrectionSet and SensorDefect objects, and the adapter keeps the camera handle together with
 * what it knows about the sensor and the table. The kinds of defect it supports are not fixed in
 * the class but handed in at construction. The free function toSensorDefect stands outside the
 * class, so a record can be classified without an adapter or a camera.
 */
#ifndef DPAL_DPCADAPTERESTABLISHEDGIGE_H
#define DPAL_DPCADAPTERESTABLISHEDGIGE_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "DefectPixelAbstractionLayer/Source/EstablishedGigE.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// Classifies one record of the defect masking table (x, y, width, height).
boost::shared_ptr<SensorDefect> toSensorDefect(std::int32_t x, std::int32_t y, std::int32_t width,
                                               std::int32_t height, std::int32_t sensorWidth,
                                               std::int32_t sensorHeight);

// The defect masking table of older GigE cameras, shown as the one set "DefectMaskingTable".
class DpcAdapterEstablishedGigE : public DpcAdapter
{
public:
    // The supported kinds are the caller's choice: DpcAdapterManager passes only
    // SensorDefectType::Pixel, while DpcAdapterLoadDefects fixes its own list. A caller that
    // passes a wider list widens what the adapter is told it may handle.
    DpcAdapterEstablishedGigE(boost::shared_ptr<CameraAbstraction> camera,
                              const std::vector<SensorDefectType>& supportedSensorDefects);
    ~DpcAdapterEstablishedGigE();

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
    // The pointer comes in by non-const reference, unlike in the other methods, because the base
    // class declares it so; an override has to keep that signature.
    void EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set) override;

private:
    void readEnumEntries();
    std::vector<std::uint8_t> readTable(std::uint64_t byteCount);
    void writePacket(std::uint64_t address, const std::vector<std::uint8_t>& records, std::uint64_t first,
                     std::uint64_t count, std::uint64_t trailer);

    std::int32_t m_sensorWidth;
    std::int32_t m_sensorHeight;
    bool m_isEnumeration;
    std::string m_offEntry;
    std::string m_onEntry;
    std::uint64_t m_spaceCapacity;
    // One object stands for the single table, so the set is known by this pointer as well as by
    // its name.
    boost::shared_ptr<CorrectionSet> m_correctionSet;
    // Shared ownership: the camera object lives at least as long as this adapter.
    boost::shared_ptr<CameraAbstraction> m_camera;
    std::vector<SensorDefectType> m_supportedSensorDefects;
};

} // namespace DPC
} // namespace QRV

#endif
