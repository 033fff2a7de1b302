/*
 * Holds features in a map for lookup and their names in a vector, because the map alone would sort
 * them and lose the order of adding; add() and remove() keep the two in step. Values of
 * enumerations go through enumSlot() or enumValue(), which choose between the plain text and the
 * value stored for the current key.
 */
#include "tests/DefectPixelAbstractionLayer/FakeFeatureStore.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <algorithm>
#include <stdexcept>

using QRV::DPC::FeatureType;

namespace TarvelloTest {

FakeFeature& FakeFeatureStore::add(const std::string& name, FeatureType type)
{
    if (m_features.find(name) == m_features.end())
    {
        // Only a new name is appended; otherwise replacing a feature would list it twice.
        m_order.push_back(name);
    }
    FakeFeature& feature = m_features[name];
    // Clears the old record entirely, so entries, per-key values and run counts do not survive a
    // replacement.
    feature = FakeFeature();
    feature.type = type;
    return feature;
}

void FakeFeatureStore::remove(const std::string& name)
{
    m_features.erase(name);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), name), m_order.end());
}

const std::vector<std::string>& FakeFeatureStore::names() const
{
    return m_order;
}

FakeFeature& FakeFeatureStore::find(const std::string& name, FeatureType type, const std::string& wrongTypeText)
{
    auto found = m_features.find(name);
    if (found == m_features.end())
    {
        throw QRV::FeatureHelper::Exception("Could not get feature \"" + name + "\".", LmrErrorNotFound);
    }
    if (type != FeatureType::Unknown && found->second.type != type)
    {
        throw QRV::FeatureHelper::Exception(wrongTypeText, LmrErrorWrongType);
    }
    return found->second;
}

FakeFeature& FakeFeatureStore::known(const std::string& name)
{
    // Casting const away is sound because this overload runs on a non-const store.
    return const_cast<FakeFeature&>(static_cast<const FakeFeatureStore*>(this)->known(name));
}

const FakeFeature& FakeFeatureStore::known(const std::string& name) const
{
    const auto found = m_features.find(name);
    if (found == m_features.end())
    {
        throw std::logic_error("The fake camera has no feature " + name);
    }
    return found->second;
}

std::string& FakeFeatureStore::enumSlot(FakeFeature& feature)
{
    if (feature.keyFeature.empty())
    {
        return feature.text;
    }
    // emplace() keeps an existing value and otherwise inserts a copy of text. With text "Off" and
    // a new key "A", perKey["A"] becomes "Off" and a reference to it is returned.
    return feature.perKey.emplace(keyOf(feature.keyFeature), feature.text).first->second;
}

std::string FakeFeatureStore::enumValue(const std::string& name) const
{
    const FakeFeature& feature = known(name);
    return feature.keyFeature.empty() ? feature.text : enumValueFor(name, keyOf(feature.keyFeature));
}

// Falls back to text as enumSlot() does, but inserts nothing.
std::string FakeFeatureStore::enumValueFor(const std::string& name, const std::string& key) const
{
    const FakeFeature& feature = known(name);
    const auto found = feature.perKey.find(key);
    return found == feature.perKey.end() ? feature.text : found->second;
}

std::string FakeFeatureStore::keyOf(const std::string& keyFeature) const
{
    return keyFeature.empty() ? std::string() : known(keyFeature).text;
}

} // namespace TarvelloTest
