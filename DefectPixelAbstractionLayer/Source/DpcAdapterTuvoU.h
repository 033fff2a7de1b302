#ifndef DPAL_DPCADAPTERTUVOU_H
#define DPAL_DPCADAPTERTUVOU_H

#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"

namespace QRV {
namespace DPC {

// Correction sets of a Tuvo U camera: all sets share the one file "DefectPixelCorrection",
// addressed by selecting the set with "CorrectionSetSelector" first. The selected set with its
// "CorrectionMode" is also what the camera corrects with, so only switching a set on leaves it
// selected; every other operation puts the selection back. The base's helpers are not virtual,
// so every operation that reaches one is overridden here to use this class's own.
class DpcAdapterTuvoU : public DpcAdapterOrbeno
{
public:
    explicit DpcAdapterTuvoU(boost::shared_ptr<CameraAbstraction> camera);
    ~DpcAdapterTuvoU();

    std::vector<boost::shared_ptr<CorrectionSet>> GetAvailableCorrectionSets() override;
    boost::shared_ptr<CorrectionSet> GetDefaultCorrectionSet() override;
    void SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>& set) override;
    bool IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set) override;
    void SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set, const bool& enabled) override;
    std::vector<boost::shared_ptr<SensorDefect>> ReadCorrectionSet(const boost::shared_ptr<CorrectionSet>& set) override;
    bool IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>& set) override;
    bool IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set) override;
    void WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                            const std::vector<boost::shared_ptr<SensorDefect>>& defects) override;
    bool IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>& set,
                           const std::vector<boost::shared_ptr<SensorDefect>>& defects) override;
    void RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>& set) override;
    void EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set) override;

    void SetCorrectionSelectorToDPC();
    void SetCorrectionSetSelector(const boost::shared_ptr<CorrectionSet>& set);
    boost::shared_ptr<FileInterface> getFileForCorrectionSet(const boost::shared_ptr<CorrectionSet>& set);
    std::vector<std::uint8_t> ConvertDefectsListToBinary(const std::vector<boost::shared_ptr<SensorDefect>>& defects);

private:
    boost::shared_ptr<FileInterface> requireFile(const boost::shared_ptr<CorrectionSet>& set);
    void selectSetEntry(const boost::shared_ptr<CorrectionSet>& set);
    template <typename Operation>
    auto withSetSelected(const boost::shared_ptr<CorrectionSet>& set, Operation operation);

    ReverseCapability reverseCapability;
};

} // namespace DPC
} // namespace QRV

#endif
