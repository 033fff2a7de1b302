/*
 * Checks what CorrectionSetData takes over from a QRV::DPC::CorrectionSet, and when IsEqual calls
 * two records equal. The table of cases fixes that rule: the names must differ, the writable,
 * available and empty flags must agree, the metadata must have the same number of entries, and
 * values under shared keys must agree once cut to tenths.
 */
#include "CorrectionSetRecords.h"

#include "Source/CorrectionSetData.h"

#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CorrectionSetData> record(const std::string& name, const Metadata& metadata, RecordFlags flags = {})
{
    return std::unique_ptr<CorrectionSetData>(newRecord(name, flags, metadata));
}

TEST(CorrectionSetData, CopiesNameAndMetadataAndStartsWithClearedFlags)
{
    boost::shared_ptr<QRV::DPC::CorrectionSet> source(new QRV::DPC::CorrectionSet("User1"));
    source->setMetadata("Gain", 2.5);
    // The two flags differ, so an exchange of the constructor's arguments would show in the checks
    // below.
    CorrectionSetData data(source, true, false);
    // Changing the source afterwards shows that the record holds its own copy: its gain stays 2.5.
    source->setMetadata("Gain", 7.0);

    EXPECT_EQ(data.getName(), "User1");
    EXPECT_EQ(data.getAllMetadata(), Metadata({{"Gain", 2.5}}));
    EXPECT_TRUE(data.IsWritable());
    EXPECT_FALSE(data.IsAvailable());
    EXPECT_FALSE(data.IsEmpty());
    EXPECT_FALSE(data.GetIfDpcOn());
    EXPECT_FALSE(data.GetIfRestoreDefSetAvailable());
    EXPECT_EQ(data.parent(), nullptr);
}

struct EqualCase
{
    std::string name;
    Metadata mine;
    Metadata theirs;
    RecordFlags myFlags;
    RecordFlags theirFlags;
    // Gives both records the name User1; otherwise the second is User2, which equality needs.
    bool sameName;
    bool equal;
};

void PrintTo(const EqualCase& c, std::ostream* out)
{
    *out << c.name;
}

class IsEqual : public ::testing::TestWithParam<EqualCase>
{
};

TEST_P(IsEqual, ComparesFlagsTenthsAndNames)
{
    const EqualCase& c = GetParam();
    const auto mine = record("User1", c.mine, c.myFlags);
    const auto theirs = record(c.sameName ? "User1" : "User2", c.theirs, c.theirFlags);
    EXPECT_EQ(mine->IsEqual(*theirs), c.equal);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Values are cut, not rounded: 1.05 and 1.09 both give 10 tenths, and -2.05 and -2.09 both give
// -20. A key that only one side has is skipped when the sizes match, so Gain alone decides in the
// MissingKey cases, while maps of two and three entries are unequal whatever they share. 5e9 is
// 5e10 tenths, beyond a 32-bit int, yet 5e9 and 6e9 must still be told apart. NaN equals nothing,
// not even another NaN.
INSTANTIATE_TEST_SUITE_P(
    CorrectionSetData, IsEqual,
    ::testing::Values(
        EqualCase{"SameTenths", {{"Gain", 1.05}}, {{"Gain", 1.09}}, {}, {}, false, true},
        EqualCase{"OtherTenth", {{"Gain", 1.0}}, {{"Gain", 1.1}}, {}, {}, false, false},
        EqualCase{"TruncatedTowardZero", {{"Temperature", -2.05}}, {{"Temperature", -2.09}}, {}, {}, false, true},
        EqualCase{"MissingKeySkipped",
                  {{"Gain", 1}, {"Temperature", 20}},
                  {{"Gain", 1}, {"ExposureTime", 5}},
                  {},
                  {},
                  false,
                  true},
        EqualCase{"MissingKeyButOtherDiffers",
                  {{"Gain", 1}, {"Temperature", 20}},
                  {{"Gain", 2}, {"ExposureTime", 5}},
                  {},
                  {},
                  false,
                  false},
        EqualCase{"DifferentSizes",
                  {{"Gain", 1}, {"Temperature", 20}},
                  {{"Gain", 1}, {"Temperature", 20}, {"ExposureTime", 5}},
                  {},
                  {},
                  false,
                  false},
        EqualCase{"SameName", {{"Gain", 1}}, {{"Gain", 1}}, {}, {}, true, false},
        EqualCase{"NoMetadata", {}, {}, {}, {}, false, true},
        EqualCase{"WritableDiffers", {{"Gain", 1}}, {{"Gain", 1}}, {}, preset(), false, false},
        EqualCase{"AvailableDiffers", {{"Gain", 1}}, {{"Gain", 1}}, unavailable(), {}, false, false},
        EqualCase{"EmptyDiffers", {{"Gain", 1}}, {{"Gain", 1}}, emptySet(), {}, false, false},
        EqualCase{"DpcOnAndRestoreIgnored", {{"Gain", 1}}, {{"Gain", 1}}, restorable(dpcOn()), {}, false, true},
        EqualCase{"NaNNeverEqual", {{"Gain", NaN}}, {{"Gain", NaN}}, {}, {}, false, false},
        EqualCase{"NaNAgainstNumber", {{"Gain", NaN}}, {{"Gain", 0.0}}, {}, {}, false, false},
        EqualCase{"LargeValuesCompared", {{"ExposureTime", 5e9}}, {{"ExposureTime", 6e9}}, {}, {}, false, false},
        EqualCase{"LargeEqualValues", {{"ExposureTime", 5e9}}, {{"ExposureTime", 5e9 + 0.01}}, {}, {}, false, true}),
    [](const ::testing::TestParamInfo<EqualCase>& info) { return info.param.name; });

// Follows from the rule on names: a record shares its name with itself.
TEST(CorrectionSetData, NeverEqualToItself)
{
    const auto data = record("User1", {{"Gain", 1}});
    EXPECT_FALSE(data->IsEqual(*data));
}

} // namespace
