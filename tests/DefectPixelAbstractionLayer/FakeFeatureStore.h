#ifndef TESTS_DPAL_FAKEFEATURESTORE_H
#define TESTS_DPAL_FAKEFEATURESTORE_H

#include "DefectPixelAbstractionLayer/Source/FeatureType.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TarvelloTest {

struct FakeFeature
{
    QRV::DPC::FeatureType type = QRV::DPC::FeatureType::Unknown;
    std::int64_t integer = 0;
    std::int64_t integerMin = 0;
    std::int64_t integerMax = 0;
    std::int64_t increment = 1;
    double real = 0.0;
    double realMin = 0.0;
    double realMax = 0.0;
    double realIncrement = 0.0;
    bool boolean = false;
    std::string text;
    std::vector<std::string> entries;
    std::set<std::string> unavailable;
    // With a key feature an enumeration keeps one value per value of that feature.
    std::string keyFeature;
    std::map<std::string, std::string> perKey;
    std::size_t runs = 0;
    bool readable = true;
    bool writable = true;
};

// The features of a fake camera by name, in the order they were added. Lookups for the camera
// interface fail as the SDK does; lookups for the test's own checks treat a missing feature as
// a fault of the test.
class FakeFeatureStore
{
public:
    // Replaces a feature of that name, keeping its place in the order.
    FakeFeature& add(const std::string& name, QRV::DPC::FeatureType type);
    void remove(const std::string& name);
    const std::vector<std::string>& names() const;

    // Throws QRV::FeatureHelper::Exception: LmrErrorNotFound without the feature, LmrErrorWrongType
    // with wrongTypeText for a feature of another type. Unknown accepts any type.
    FakeFeature& find(const std::string& name, QRV::DPC::FeatureType type = QRV::DPC::FeatureType::Unknown,
                      const std::string& wrongTypeText = std::string());
    // Throws std::logic_error without the feature.
    FakeFeature& known(const std::string& name);
    const FakeFeature& known(const std::string& name) const;

    // The value an enumeration holds now; for a keyed one, for the current key.
    std::string& enumSlot(FakeFeature& feature);
    std::string enumValue(const std::string& name) const;
    // The value a keyed enumeration holds for one key.
    std::string enumValueFor(const std::string& name, const std::string& key) const;
    // The current value of a key feature, empty for no key feature.
    std::string keyOf(const std::string& keyFeature) const;

private:
    std::vector<std::string> m_order;
    std::map<std::string, FakeFeature> m_features;
};

} // namespace TarvelloTest

#endif
