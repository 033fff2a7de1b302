/*
 * Picks the adapter for a camera by looking up its family name, and failing that its model name,
 * in a table from name parts to creator functions. Most table keys share one creator, which looks
 * at the camera's features to choose between two adapters for older GigE models. IsCompatible
 * consults the same table but makes no adapter, so it says that a name is known, while the creator
 * may still return an empty pointer after seeing the features. The table is filled once at
 * start-up and is constant afterwards.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterVantrelWithPython.h"
#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"
#include "QRVTools/src/Exception.h"

#include <algorithm>
#include <map>
#include <string>

namespace QRV {
namespace DPC {

namespace {

using AdapterCreator = boost::shared_ptr<DpcAdapter> (*)(const boost::shared_ptr<CameraAbstraction>&);
using ModelNameMap = std::map<std::string, AdapterCreator>;

const std::string FAMILY_NAME_FEATURE = "DeviceFamilyName";
const std::string MODEL_NAME_FEATURE = "DeviceModelName";

// The creators return the base pointer so that all of them fit the one function pointer type
// AdapterCreator and can sit in the same map.
boost::shared_ptr<DpcAdapter> tuvoUCreator(const boost::shared_ptr<CameraAbstraction>& camera)
{
    return boost::shared_ptr<DpcAdapter>(new DpcAdapterTuvoU(camera));
}

boost::shared_ptr<DpcAdapter> orbenoCreator(const boost::shared_ptr<CameraAbstraction>& camera)
{
    return boost::shared_ptr<DpcAdapter>(new DpcAdapterOrbeno(camera));
}

boost::shared_ptr<DpcAdapter> quorralProCreator(const boost::shared_ptr<CameraAbstraction>& camera)
{
    return boost::shared_ptr<DpcAdapter>(new DpcAdapterQuorralPro(camera));
}

boost::shared_ptr<DpcAdapter> loadDefectsAdapterCreator(const boost::shared_ptr<CameraAbstraction>& camera)
{
    return boost::shared_ptr<DpcAdapter>(new DpcAdapterLoadDefects(camera));
}

// The older GigE models come in two table kinds; the camera's features tell which.
boost::shared_ptr<DpcAdapter> establishedGigECreator(const boost::shared_ptr<CameraAbstraction>& camera)
{
    std::vector<std::string> features;
    try
    {
        features = camera->GetAvailableFeatures();
    }
    catch (const System::Exception&)
    {
        // Unreadable features: no adapter, as for a model of neither kind; nothing is stored on a guess.
        return boost::shared_ptr<DpcAdapter>();
    }
    auto has = [&features](const std::string& name) {
        return std::find(features.begin(), features.end(), name) != features.end();
    };
    // Asked first, so a camera with both features gets the column table. DpcAdapterLoadDefects
    // would also accept a camera with only DefectMaskEnable, but such a camera goes to the other
    // adapter below.
    if (has("DefectMaskColumnEnable"))
    {
        return loadDefectsAdapterCreator(camera);
    }
    if (has("DefectMaskEnable"))
    {
        // Only single pixels are offered for this table, although its records have a width and a
        // height.
        return boost::shared_ptr<DpcAdapter>(
            new DpcAdapterEstablishedGigE(camera, std::vector<SensorDefectType>{SensorDefectType::Pixel}));
    }
    return boost::shared_ptr<DpcAdapter>();
}

ModelNameMap initializeMapping()
{
    ModelNameMap map;
    // Keys are matched as parts of the camera's name, so a name with text before or after the key
    // is found too. Matching is case-sensitive.
    for (const char* key : {"Keldo G-1708", "Keldo G-2116", "Keldo G-2583", "Keldo G-311", "Keldo G-317",
                            "Keldo G-452", "Tuvo G-046", "Tuvo G-157", "Tuvo G-268", "Tuvo G-579"})
    {
        map[key] = establishedGigECreator;
    }
    map["ORBENO"] = orbenoCreator;
    map["Quorral Pro"] = quorralProCreator;
    map["Tuvo U"] = tuvoUCreator;
    return map;
}

const ModelNameMap g_modelName2DpcAdapter = initializeMapping();

// An exact name wins at once; otherwise the last key in key order contained in the name.
ModelNameMap::const_iterator searchModelNameInMap(std::string name)
{
    ModelNameMap::const_iterator found = g_modelName2DpcAdapter.end();
    for (auto it = g_modelName2DpcAdapter.begin(); it != g_modelName2DpcAdapter.end(); ++it)
    {
        // Returning at once keeps a later key that is merely contained in the name from replacing
        // the exact match.
        if (name == it->first)
        {
            return it;
        }
        // An empty name contains none of the keys, so the empty result of readFamilyName leads to
        // end(), which means no match.
        if (name.find(it->first) != std::string::npos)
        {
            found = it;
        }
    }
    return found;
}

std::string readFamilyName(const boost::shared_ptr<CameraAbstraction>& camera)
{
    try
    {
        return camera->GetFeatureStringValue(FAMILY_NAME_FEATURE);
    }
    catch (...)
    {
        // Many cameras have no family name; that is no match, not a failure.
        return std::string();
    }
}

} // namespace

boost::shared_ptr<DpcAdapter> vantrelWithPython(const boost::shared_ptr<CameraAbstraction>& camera)
{
    return boost::shared_ptr<DpcAdapter>(new DpcAdapterVantrelWithPython(camera));
}

bool DpcAdapterManager::IsCompatible(const boost::shared_ptr<CameraAbstraction>& camera)
{
    const std::string familyName = readFamilyName(camera);
    std::string modelName;
    try
    {
        // Read before the family name is looked up, so a failure here answers false even for a
        // known family.
        modelName = camera->GetFeatureStringValue(MODEL_NAME_FEATURE);
    }
    catch (...)
    {
        // A camera whose model cannot be read is not one the layer can vouch for.
        return false;
    }
    if (searchModelNameInMap(familyName) != g_modelName2DpcAdapter.end())
    {
        return true;
    }
    return searchModelNameInMap(modelName) != g_modelName2DpcAdapter.end();
}

boost::shared_ptr<DpcAdapter> DpcAdapterManager::GetCompatibleDpcAdapter(
    const boost::shared_ptr<CameraAbstraction>& camera)
{
    // The family name goes first, and the model name is read only if the family is not in the
    // table.
    auto row = searchModelNameInMap(readFamilyName(camera));
    if (row != g_modelName2DpcAdapter.end())
    {
        // A family match is final: if the creator returns an empty pointer, the model name is not
        // tried.
        return row->second(camera);
    }
    std::string modelName;
    try
    {
        modelName = camera->GetFeatureStringValue(MODEL_NAME_FEATURE);
    }
    catch (...)
    {
        // Unreadable model name: no adapter, as for an unknown camera.
        return boost::shared_ptr<DpcAdapter>();
    }
    row = searchModelNameInMap(modelName);
    if (row == g_modelName2DpcAdapter.end())
    {
        return boost::shared_ptr<DpcAdapter>();
    }
    return row->second(camera);
}

} // namespace DPC
} // namespace QRV
