/*
 * Builds CorrectionSetData records for the tests from a name, flags and metadata. Most flag
 * helpers change one field of the RecordFlags they are given and return the copy, so they can be
 * nested, as in restorable(dpcOn()); preset() starts from the defaults instead.
 */
#ifndef TARVELLO_TESTS_CORRECTIONSETRECORDS_H
#define TARVELLO_TESTS_CORRECTIONSETRECORDS_H

#include "Source/CorrectionSetData.h"

#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"

#include <map>
#include <string>

// Flags of a correction-set record as the camera controller fills them.
struct RecordFlags
{
    bool writable = true;
    bool available = true;
    bool empty = false;
    bool dpcOn = false;
    bool restore = false;
};

inline RecordFlags preset()
{
    RecordFlags flags;
    flags.writable = false;
    return flags;
}

inline RecordFlags unavailable(RecordFlags flags = {})
{
    flags.available = false;
    return flags;
}

inline RecordFlags dpcOn(RecordFlags flags = {})
{
    flags.dpcOn = true;
    return flags;
}

inline RecordFlags emptySet(RecordFlags flags = {})
{
    flags.empty = true;
    return flags;
}

inline RecordFlags restorable(RecordFlags flags = {})
{
    flags.restore = true;
    return flags;
}

using Metadata = std::map<std::string, double>;

inline const Metadata& fullMetadata()
{
    // The values need rounding when displayed, so a description shows whether it rounds: 1.26
    // becomes 1.3 and 9999.6 becomes 10000. Being static, the map outlives the returned reference.
    static const Metadata metadata{{"Gain", 1.26}, {"ExposureTime", 9999.6}, {"Temperature", 20.04}};
    return metadata;
}

// A new record; the caller (or the panel it is handed to) owns it.
inline CorrectionSetData* newRecord(const std::string& name, RecordFlags flags = {}, const Metadata& metadata = {})
{
    boost::shared_ptr<QRV::DPC::CorrectionSet> source(new QRV::DPC::CorrectionSet(name));
    for (const auto& entry : metadata)
    {
        source->setMetadata(entry.first, entry.second);
    }
    // The metadata must be in the source by now, because the record copies it on construction.
    auto* record = new CorrectionSetData(source, flags.writable, flags.available);
    record->SetIsEmpty(flags.empty);
    record->SetIfDpcOn(flags.dpcOn);
    record->SetIfRestoreDefSetAvailable(flags.restore);
    return record;
}

#endif
