/*
 * Checks how DpcAdapterManager picks a defect-correction adapter from the two device names a
 * camera reports, and when it calls a camera compatible. Each test builds a FakeCamera through
 * makeCamera, hands it to the static manager functions and turns the returned pointer into a Kind
 * with kindOf, so tables can compare plain enum values. The manager tries the family name first
 * and falls back on the model name. For the Keldo G and Tuvo G names, the mask features then
 * decide which adapter is built, if one is built.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"
#include "QRVTools/src/Exception.h"
#include "tests/DefectPixelAbstractionLayer/FakeCamera.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <boost/pointer_cast.hpp>

#include <string>
#include <utility>
#include <vector>

using namespace QRV::DPC;
using TarvelloTest::FakeCamera;

namespace {

// The concrete adapter class behind a DpcAdapter pointer. None stands for a null pointer and also
// for an adapter that matches none of the five casts in kindOf.
enum class Kind
{
    None,
    Orbeno,
    TuvoU,
    QuorralPro,
    EstablishedGigE,
    LoadDefects
};

// A camera that every family's adapter can be built on; names and mask features vary.
boost::shared_ptr<FakeCamera> makeCamera(const boost::optional<std::string>& family,
                                         const boost::optional<std::string>& model,
                                         const std::vector<std::string>& maskFeatures = {})
{
    auto camera = boost::make_shared<FakeCamera>();
    // A name that is boost::none leaves the feature out altogether, so the manager meets a failed
    // read and not an empty text.
    if (family)
    {
        camera->addStringFeature("DeviceFamilyName", *family);
    }
    if (model)
    {
        camera->addStringFeature("DeviceModelName", *model);
    }
    // The sensor size is needed to construct an adapter: AdapterConstructorErrorsPassThrough
    // removes SensorWidth again to make construction throw.
    camera->addIntegerFeature("SensorWidth", 640, 0, 65535);
    camera->addIntegerFeature("SensorHeight", 480, 0, 65535);
    camera->addEnumFeature("DPCDatasetAuto", {"Off", "On"}, "On");
    // Only the presence of a mask feature matters to the tables, because each one is added with
    // the value false. DefectMaskEnable alone leads to EstablishedGigE, DefectMaskColumnEnable
    // with or without it leads to LoadDefects.
    for (const std::string& name : maskFeatures)
    {
        camera->addBooleanFeature(name, false);
    }
    // The range has to be mapped before the register is set, since the register is the first
    // address inside it.
    camera->mapMemory(0x19100, 0x400);
    camera->setRegister(0x19100, 100);
    return camera;
}

// Works by trying dynamic casts in turn, so a derived class has to be tried before its base; with
// Orbeno first, a Tuvo U adapter would be reported as Orbeno.
Kind kindOf(const boost::shared_ptr<DpcAdapter>& adapter)
{
    if (!adapter)
    {
        return Kind::None;
    }
    // Tuvo U derives from Orbeno, so it is asked first.
    if (boost::dynamic_pointer_cast<DpcAdapterTuvoU>(adapter))
    {
        return Kind::TuvoU;
    }
    if (boost::dynamic_pointer_cast<DpcAdapterOrbeno>(adapter))
    {
        return Kind::Orbeno;
    }
    if (boost::dynamic_pointer_cast<DpcAdapterQuorralPro>(adapter))
    {
        return Kind::QuorralPro;
    }
    if (boost::dynamic_pointer_cast<DpcAdapterEstablishedGigE>(adapter))
    {
        return Kind::EstablishedGigE;
    }
    if (boost::dynamic_pointer_cast<DpcAdapterLoadDefects>(adapter))
    {
        return Kind::LoadDefects;
    }
    return Kind::None;
}

// One row of a table: what the camera reports, and what the manager should answer. The two answers
// are kept apart because they can differ in both directions, as the rows with compatible true and
// Kind::None, and with compatible false and Kind::Orbeno, show.
struct NameCase
{
    const char* label;
    // boost::none means that the camera has no such feature.
    boost::optional<std::string> family;
    boost::optional<std::string> model;
    std::vector<std::string> maskFeatures;
    bool compatible;
    Kind adapter;
};

} // namespace

// The order of the lookups shows in the first row, where the family ORBENO beats a model that
// contains Quorral Pro. In the row without a readable model, the adapter is still found through
// the family, but IsCompatible answers false because it needs the model name as well.
TEST(DpcAdapterManagerTest, NameTable)
{
    const std::vector<NameCase> cases = {
        {"family ORBENO wins whatever the model", std::string("ORBENO"), std::string("Quorral Pro 5000"), {}, true,
         Kind::Orbeno},
        {"model with Tuvo U and trailing text", std::string("Industrial"), std::string("Tuvo U-511c rev2"), {}, true,
         Kind::TuvoU},
        {"no family feature, Quorral Pro model", boost::none, std::string("Quorral Pro 2400"), {}, true,
         Kind::QuorralPro},
        {"exact Keldo G-311 with a masking table", std::string(""), std::string("Keldo G-311"), {"DefectMaskEnable"},
         true, Kind::EstablishedGigE},
        {"both mask features give column masking", boost::none, std::string("Keldo G-311"),
         {"DefectMaskEnable", "DefectMaskColumnEnable"}, true, Kind::LoadDefects},
        {"GigE model without mask features: compatible, no adapter", boost::none, std::string("Tuvo G-157"), {},
         true, Kind::None},
        {"lower-case orbeno does not match", std::string("orbeno"), std::string("orbeno 1800"), {}, false, Kind::None},
        {"no key anywhere", std::string("Other"), std::string("Other 42"), {}, false, Kind::None},
        {"family matches but model unreadable", std::string("ORBENO"), boost::none, {}, false, Kind::Orbeno},
        {"neither name readable", boost::none, boost::none, {}, false, Kind::None},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto camera = makeCamera(c.family, c.model, c.maskFeatures);
        EXPECT_EQ(c.compatible, DpcAdapterManager::IsCompatible(camera));
        EXPECT_EQ(c.adapter, kindOf(DpcAdapterManager::GetCompatibleDpcAdapter(camera)));
    }
}

// When several keys are contained in a model name, the last one in key order wins, so stopping at
// the first hit would give EstablishedGigE for the first camera. A name equal to a key is settled
// by that key alone.
TEST(DpcAdapterManagerTest, ExactKeyWinsOverLaterSubstringMatches)
{
    // "Keldo G-311" is contained in this name, but so is "Tuvo U", which comes later in key order.
    auto substring = makeCamera(boost::none, std::string("Keldo G-311 Tuvo U"), {"DefectMaskEnable"});
    EXPECT_EQ(Kind::TuvoU, kindOf(DpcAdapterManager::GetCompatibleDpcAdapter(substring)));
    auto exact = makeCamera(boost::none, std::string("Keldo G-311"), {"DefectMaskEnable"});
    EXPECT_EQ(Kind::EstablishedGigE, kindOf(DpcAdapterManager::GetCompatibleDpcAdapter(exact)));
}

TEST(DpcAdapterManagerTest, FamilyMatchDoesNotReadTheModelName)
{
    auto camera = makeCamera(std::string("Tuvo U"), std::string("whatever"));
    camera->clearLogs();
    EXPECT_EQ(Kind::TuvoU, kindOf(DpcAdapterManager::GetCompatibleDpcAdapter(camera)));
    // Without this check the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE(camera->calls().empty());
    for (const auto& call : camera->calls())
    {
        EXPECT_EQ(std::string::npos, call.find("DeviceModelName")) << call;
    }
}

// Counterpart of the previous test: here the family matches too, yet the model name is read, and
// exactly once.
TEST(DpcAdapterManagerTest, IsCompatibleReadsTheModelName)
{
    auto camera = makeCamera(std::string("Tuvo U"), std::string("whatever"));
    camera->clearLogs();
    EXPECT_TRUE(DpcAdapterManager::IsCompatible(camera));
    EXPECT_EQ(1u, camera->callCount("GetFeatureStringValue:DeviceModelName"));
}

// An exception from building the adapter reaches the caller and is not turned into a null pointer.
// IsCompatible still answers true for the same camera, so a compatible camera can fail to give an
// adapter.
TEST(DpcAdapterManagerTest, AdapterConstructorErrorsPassThrough)
{
    auto camera = makeCamera(std::string("ORBENO"), std::string("1800"));
    camera->removeFeature("SensorWidth");
    EXPECT_THROW(DpcAdapterManager::GetCompatibleDpcAdapter(camera), QRV::System::Exception);
    EXPECT_TRUE(DpcAdapterManager::IsCompatible(camera));
}

TEST(DpcAdapterManagerTest, EveryAdapterRefusesRestore)
{
    const std::vector<NameCase> families = {
        {"Orbeno", std::string("ORBENO"), std::string("m"), {}, true, Kind::Orbeno},
        {"Tuvo U", std::string("Tuvo U"), std::string("m"), {}, true, Kind::TuvoU},
        {"Quorral Pro", std::string("Quorral Pro"), std::string("m"), {}, true, Kind::QuorralPro},
        {"masking table", boost::none, std::string("Keldo G-452"), {"DefectMaskEnable"}, true,
         Kind::EstablishedGigE},
        {"column masking", boost::none, std::string("Keldo G-452"), {"DefectMaskColumnEnable"}, true,
         Kind::LoadDefects},
    };
    for (const NameCase& c : families)
    {
        SCOPED_TRACE(c.label);
        auto adapter = DpcAdapterManager::GetCompatibleDpcAdapter(makeCamera(c.family, c.model, c.maskFeatures));
        // Has to be an ASSERT: a null adapter gives Kind::None, which differs from each expected
        // kind here, and the test then ends before the pointer is used.
        ASSERT_EQ(c.adapter, kindOf(adapter));
        auto set = boost::make_shared<CorrectionSet>("User");
        EXPECT_FALSE(adapter->IsRestoreFactorySettingsAvailable(set));
        EXPECT_THROW(adapter->RestoreFactorySettings(set), QRV::System::Exception);
    }
}

// Tries each key once as the model and once as the family. DefectMaskEnable is present throughout
// because the Keldo G and Tuvo G rows would otherwise give no adapter; the other rows ignore it.
TEST(DpcAdapterManagerTest, EveryKeyOfTheTableSelectsItsFamily)
{
    const std::vector<std::pair<std::string, Kind>> rows = {
        {"Keldo G-1708", Kind::EstablishedGigE}, {"Keldo G-2116", Kind::EstablishedGigE},
        {"Keldo G-2583", Kind::EstablishedGigE}, {"Keldo G-311", Kind::EstablishedGigE},
        {"Keldo G-317", Kind::EstablishedGigE},  {"Keldo G-452", Kind::EstablishedGigE},
        {"ORBENO", Kind::Orbeno},                {"Quorral Pro", Kind::QuorralPro},
        {"Tuvo G-046", Kind::EstablishedGigE},   {"Tuvo G-157", Kind::EstablishedGigE},
        {"Tuvo G-268", Kind::EstablishedGigE},   {"Tuvo G-579", Kind::EstablishedGigE},
        {"Tuvo U", Kind::TuvoU},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.first);
        auto byModel = makeCamera(boost::none, row.first, {"DefectMaskEnable"});
        EXPECT_TRUE(DpcAdapterManager::IsCompatible(byModel));
        EXPECT_EQ(row.second, kindOf(DpcAdapterManager::GetCompatibleDpcAdapter(byModel)));
        // The model matches no key, so only the family can select the adapter, but it must be
        // readable for IsCompatible to answer true.
        auto byFamily = makeCamera(row.first, std::string("unlisted"), {"DefectMaskEnable"});
        EXPECT_TRUE(DpcAdapterManager::IsCompatible(byFamily));
        EXPECT_EQ(row.second, kindOf(DpcAdapterManager::GetCompatibleDpcAdapter(byFamily)));
    }
    // Near misses of the keys match no row.
    for (const char* name : {"Keldo G-31", "Tuvo G-15", "Quorral", "Tuvo  U", "ORBEN"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DpcAdapterManager::IsCompatible(makeCamera(boost::none, std::string(name))));
    }
}
