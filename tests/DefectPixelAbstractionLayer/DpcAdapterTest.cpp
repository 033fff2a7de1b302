/*
 * Checks that an adapter which overrides only the plain listing gets a working listing with
 * metadata from its base class. A stub adapter returns two named sets and counts how often it is
 * asked. The test calls the metadata variant through the base pointer, then compares the count,
 * the names, their order and the metadata sizes.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using namespace QRV::DPC;

namespace {

// An adapter that keeps the base listing with metadata.
class ListingOnlyAdapter : public DpcAdapter
{
public:
    int GetSensorWidth() override { return 8; }
    int GetSensorHeight() override { return 8; }
    std::vector<boost::shared_ptr<CorrectionSet>> GetAvailableCorrectionSets() override
    {
        // Counted on each call, so the test can tell a forwarded listing from one the base class
        // made up itself.
        ++listings;
        // Both sets are built from a name alone, which is why the test expects a metadata size of
        // 0 for each.
        return {boost::make_shared<CorrectionSet>("Preset"), boost::make_shared<CorrectionSet>("User")};
    }
    boost::shared_ptr<CorrectionSet> GetDefaultCorrectionSet() override { return nullptr; }
    void SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>&) override {}
    bool IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&) override { return false; }
    void SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&, const bool&) override {}
    std::vector<SensorDefectType> GetAvailableDefectTypes() override { return {SensorDefectType::Pixel}; }
    bool IsCorrectionSetReadable(const boost::shared_ptr<CorrectionSet>&) override { return false; }
    std::vector<boost::shared_ptr<SensorDefect>> ReadCorrectionSet(const boost::shared_ptr<CorrectionSet>&) override
    {
        return {};
    }
    bool IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>&) override { return true; }
    bool IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>&) override { return true; }
    void WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>&,
                            const std::vector<boost::shared_ptr<SensorDefect>>&) override
    {
    }
    bool IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>&,
                           const std::vector<boost::shared_ptr<SensorDefect>>&) override
    {
        return true;
    }
    bool IsCorrectionSetValid(const boost::shared_ptr<CorrectionSet>&,
                              const std::vector<boost::shared_ptr<SensorDefect>>&) override
    {
        return true;
    }
    void RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>&) override {}
    bool IsRestoreFactorySettingsAvailable(const boost::shared_ptr<CorrectionSet>&) override { return false; }
    void EraseCorrectionSet(boost::shared_ptr<CorrectionSet>&) override {}

    int listings = 0;
};

} // namespace

TEST(DpcAdapterTest, BaseListingWithMetadataIsTheFamilyListing)
{
    // The concrete pointer is kept beside the base pointer because listings is declared in the
    // stub and cannot be reached through DpcAdapterPtr.
    boost::shared_ptr<ListingOnlyAdapter> concrete(new ListingOnlyAdapter);
    DpcAdapterPtr adapter = concrete;
    const auto sets = adapter->GetAvailableCorrectionSetsWithMetadata();
    // One call means the base method asked the overridden listing once; 0 would mean the sets came
    // from elsewhere, 2 that the camera would be queried twice.
    EXPECT_EQ(1, concrete->listings);
    ASSERT_EQ(2u, sets.size());
    EXPECT_EQ("Preset", sets[0]->getName());
    EXPECT_EQ("User", sets[1]->getName());
    EXPECT_EQ(0u, sets[0]->getMetadataSize());
    EXPECT_EQ(0u, sets[1]->getMetadataSize());
}
