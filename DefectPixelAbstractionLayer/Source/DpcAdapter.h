/*
 * Defines what callers can do with a camera's correction sets: list them, switch them on, read
 * them as sensor defects, write defects back, restore or erase them. Sets are passed as shared
 * pointers and defects as lists of SensorDefect pointers, so camera-specific formats stay inside
 * the adapters. The query methods let a caller test an operation before starting it.
 */
#ifndef DPAL_DPCADAPTER_H
#define DPAL_DPCADAPTER_H

#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QRV {
namespace DPC {

// The one interface to a camera family's correction sets. No virtual destructor: adapters are
// created as their concrete class and handed straight to a boost::shared_ptr of this base.
class DpcAdapter
{
public:
    virtual int GetSensorWidth() = 0;
    virtual int GetSensorHeight() = 0;
    virtual std::vector<boost::shared_ptr<CorrectionSet>> GetAvailableCorrectionSets() = 0;
    // The one operation with a default body; an adapter overrides it when listing the metadata
    // takes extra work.
    virtual std::vector<boost::shared_ptr<CorrectionSet>> GetAvailableCorrectionSetsWithMetadata();
    virtual boost::shared_ptr<CorrectionSet> GetDefaultCorrectionSet() = 0;
    virtual void SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>& set) = 0;
    virtual bool IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set) = 0;
    virtual void SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>& set, const bool& enabled) = 0;
    virtual std::vector<SensorDefectType> GetAvailableDefectTypes() = 0;
    virtual bool IsCorrectionSetReadable(const boost::shared_ptr<CorrectionSet>& set) = 0;
    virtual std::vector<boost::shared_ptr<SensorDefect>> ReadCorrectionSet(const boost::shared_ptr<CorrectionSet>& set) = 0;
    virtual bool IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>& set) = 0;
    virtual bool IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set) = 0;
    virtual void WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                                    const std::vector<boost::shared_ptr<SensorDefect>>& defects) = 0;
    // Answers whether the defects fit, separately from whether they are valid. The GigE adapter
    // asks both before it writes and raises an exception on either refusal.
    virtual bool IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>& set,
                                   const std::vector<boost::shared_ptr<SensorDefect>>& defects) = 0;
    virtual bool IsCorrectionSetValid(const boost::shared_ptr<CorrectionSet>& set,
                                      const std::vector<boost::shared_ptr<SensorDefect>>& defects) = 0;
    virtual void RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>& set) = 0;
    virtual bool IsRestoreFactorySettingsAvailable(const boost::shared_ptr<CorrectionSet>& set) = 0;
    // Takes the pointer by non-const reference, so an implementation is able to change the
    // caller's pointer.
    virtual void EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set) = 0;

protected:
    DpcAdapter() = default;
    // Copying is barred, so one adapter object is shared through DpcAdapterPtr instead of
    // duplicated.
    DpcAdapter(const DpcAdapter&) = delete;
    DpcAdapter& operator=(const DpcAdapter&) = delete;
    ~DpcAdapter() = default;
};

using DpcAdapterPtr = boost::shared_ptr<DpcAdapter>;

} // namespace DPC
} // namespace QRV

#endif
