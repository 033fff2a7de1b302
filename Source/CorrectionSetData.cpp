/*
 * Holds a copy of a correction set's name and metadata together with the application's own flags.
 * The constructor fills it once from the source, the setters here change flags only, and IsEqual
 * compares two records.
 */
#include "CorrectionSetData.h"

#include <cmath>

CorrectionSetData::CorrectionSetData(const boost::shared_ptr<QRV::DPC::CorrectionSet>& source, bool writable,
                                     bool available, QWidget* parent)
    : QObject(parent), QRV::DPC::CorrectionSet(source->getName()), dpcOn(false), restoreDefSetAvailable(false),
      writable(writable), available(available), empty(false)
{
    // The base constructor gets the name alone, so the metadata is copied entry by entry; source
    // must not be null.
    for (const auto& entry : source->getAllMetadata())
    {
        setMetadata(entry.first, entry.second);
    }
}

void CorrectionSetData::SetIfDpcOn(bool on)
{
    dpcOn = on;
}

bool CorrectionSetData::GetIfDpcOn()
{
    return dpcOn;
}

void CorrectionSetData::SetIfRestoreDefSetAvailable(bool isAvailable)
{
    restoreDefSetAvailable = isAvailable;
}

bool CorrectionSetData::GetIfRestoreDefSetAvailable()
{
    return restoreDefSetAvailable;
}

bool CorrectionSetData::IsWritable() const
{
    return writable;
}

bool CorrectionSetData::IsAvailable() const
{
    return available;
}

bool CorrectionSetData::IsEmpty() const
{
    return empty;
}

void CorrectionSetData::SetIsEmpty(bool isEmpty)
{
    empty = isEmpty;
}

bool CorrectionSetData::IsEqual(const CorrectionSetData& other) const
{
    if (empty != other.empty || available != other.available || writable != other.writable)
    {
        return false;
    }
    // One local map per side keeps find and end on the same container.
    const std::map<std::string, double> mine = getAllMetadata();
    const std::map<std::string, double> theirs = other.getAllMetadata();
    if (mine.size() != theirs.size())
    {
        return false;
    }
    for (const auto& entry : mine)
    {
        // For example, 1.23 and 1.29 both truncate to 12 and match, while 1.29 and 1.31 give 12
        // and 13 and differ.
        const auto match = theirs.find(entry.first);
        // Tenths decide; done in double so that NaN never matches and large values cannot overflow.
        if (match != theirs.end() && !(std::trunc(entry.second * 10.0) == std::trunc(match->second * 10.0)))
        {
            return false;
        }
    }
    // The name identifies a set, so a record does not count as a duplicate of itself.
    return getName() != other.getName();
}
