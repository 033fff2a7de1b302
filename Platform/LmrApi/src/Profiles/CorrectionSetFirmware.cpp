/*
 * Simulates a camera whose corrections each remember a selected set and an on/off mode per set.
 * Feature writes update the selections map, and ShowSelection copies the current correction's
 * entry back to the visible features. For each frame, ActiveDefects looks up the set and mode of
 * the defect pixel correction and gets the set's bytes and their decoding from the derived class;
 * CorrectFrame hands the result to DefectWords. OnAttached must run first, because it fills the
 * selections and the current correction.
 */
#include "Profiles/CorrectionSetFirmware.h"

#include "Profiles/DefectWords.h"

#include <LmrApi/Virtual/Device.h>

#include <utility>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

const char* const SelectorFeature = "CorrectionSelector";
const char* const DefectCorrection = "DefectPixelCorrection";
const char* const DefaultFeature = "CorrectionSetDefault";
const char* const ModeFeature = "CorrectionMode";
const char* const ModeOff = "Off";
const char* const ModeOn = "On";

}

CorrectionSetFirmware::CorrectionSetFirmware(std::string setFeature) : setFeature(std::move(setFeature))
{
}

void CorrectionSetFirmware::OnAttached(Device& device)
{
    FeatureStore& features = device.Features();
    // The camera starts with its default set in every correction, all corrections off.
    std::string startSet;
    // Without a readable default feature, the present value of the set feature becomes the start
    // set.
    if (features.GetEnum(DefaultFeature, startSet) != LmrErrorSuccess)
        features.GetEnum(setFeature, startSet);
    for (const EnumEntryProfile& entry : features.Get(SelectorFeature).entries)
        selections[entry.name].set = startSet;
    features.GetEnum(SelectorFeature, currentCorrection);
    OnDefectSetSelected(device, startSet);
    ShowSelection(device);
}

LmrErrorType CorrectionSetFirmware::OnFeatureWritten(Device& device, const std::string& feature)
{
    FeatureStore& features = device.Features();
    if (feature == SelectorFeature)
    {
        // The selector only changes which entry is addressed, so the set and mode on show must be
        // replaced by those of the newly chosen correction.
        features.GetEnum(SelectorFeature, currentCorrection);
        ShowSelection(device);
    }
    else if (feature == setFeature)
    {
        std::string set;
        features.GetEnum(setFeature, set);
        if (currentCorrection == DefectCorrection)
        {
            // The hook runs before the selection is stored, so a refusal leaves the previous set
            // and its mode in force.
            const LmrErrorType refused = OnDefectSetSelected(device, set);
            if (refused != LmrErrorSuccess)
                return refused;
        }
        selections[currentCorrection].set = set;
        ShowSelection(device);
    }
    else if (feature == ModeFeature)
    {
        Selection& selection = selections[currentCorrection];
        // The mode belongs to the pair of correction and set: switching one set On leaves the
        // others as they were.
        features.GetEnum(ModeFeature, selection.modes[selection.set]);
    }
    return LmrErrorSuccess;
}

void CorrectionSetFirmware::CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize,
                                         std::uint32_t width, std::uint32_t height, LmrPixelFormatType pixelFormat)
{
    bool active = false;
    const std::vector<PixelRun>& defects = ActiveDefects(device, active);
    if (active)
        DefectWords::CorrectPixels(defects, buffer, bufferSize, width, height, pixelFormat);
}

LmrErrorType CorrectionSetFirmware::OnDefectSetSelected(Device&, const std::string&)
{
    return LmrErrorSuccess;
}

std::string CorrectionSetFirmware::SelectedDefectSet() const
{
    auto found = selections.find(DefectCorrection);
    return found == selections.end() ? std::string() : found->second.set;
}

void CorrectionSetFirmware::ShowSelection(Device& device)
{
    Selection& selection = selections[currentCorrection];
    // An entry just created by the lookup above has no set yet and adopts the one the feature
    // shows.
    if (selection.set.empty())
        device.Features().GetEnum(setFeature, selection.set);
    device.Features().SetEnum(setFeature, selection.set);
    // emplace keeps a mode already stored for this set and adds Off only for a set seen for the
    // first time.
    auto mode = selection.modes.emplace(selection.set, ModeOff).first;
    device.Features().SetEnum(ModeFeature, mode->second);
}

const std::vector<PixelRun>& CorrectionSetFirmware::ActiveDefects(Device& device, bool& active)
{
    const std::string set = SelectedDefectSet();
    const Selection& selection = selections[DefectCorrection];
    auto mode = selection.modes.find(set);
    active = mode != selection.modes.end() && mode->second == ModeOn;
    std::vector<std::uint8_t> content;
    // When the set is off or stores nothing, the old cache is returned with active false, so
    // callers must test the flag before using the list.
    if (!active || !GetSetContent(device, set, content))
    {
        active = false;
        return decodedDefects;
    }
    // Decoding once per stored list, not once per frame.
    if (set != decodedSet || content != decodedContent)
    {
        decodedDefects = DecodeSet(content);
        decodedSet = set;
        decodedContent = std::move(content);
    }
    return decodedDefects;
}

}
}
}
