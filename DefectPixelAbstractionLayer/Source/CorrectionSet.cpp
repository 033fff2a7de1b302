/*
 * Keeps a correction set's name and a map of numeric conditions. The name is fixed at construction
 * by this code, while the conditions can be set, looked up, copied out or cleared later.
 */
#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"

#include <utility>

namespace QRV {
namespace DPC {

CorrectionSet::CorrectionSet(std::string name)
    : m_name(std::move(name))
{
}

std::string CorrectionSet::getName() const
{
    return m_name;
}

void CorrectionSet::setMetadata(const std::string& key, double value)
{
    // A key that already exists has its value replaced, so the size stays the same.
    m_metadata[key] = value;
}

// An absent key gives boost::none, which keeps it distinct from a stored 0.0.
boost::optional<double> CorrectionSet::getMetadata(const std::string& key) const
{
    const auto it = m_metadata.find(key);
    if (it == m_metadata.end())
    {
        return boost::none;
    }
    return it->second;
}

std::size_t CorrectionSet::getMetadataSize() const
{
    return m_metadata.size();
}

std::map<std::string, double> CorrectionSet::getAllMetadata() const
{
    // Hands out a copy, so changes to it do not reach this set.
    return m_metadata;
}

void CorrectionSet::clearAllMetadata()
{
    m_metadata.clear();
}

bool CorrectionSet::operator==(const CorrectionSet& other) const
{
    if (m_name != other.m_name || m_metadata.size() != other.m_metadata.size())
    {
        return false;
    }
    // A key the other set lacks is passed over: only shared keys must agree.
    for (const auto& entry : m_metadata)
    {
        const auto it = other.m_metadata.find(entry.first);
        if (it != other.m_metadata.end() && !(entry.second == it->second))
        {
            return false;
        }
    }
    return true;
}

bool CorrectionSet::operator!=(const CorrectionSet& other) const
{
    return !(*this == other);
}

} // namespace DPC
} // namespace QRV
