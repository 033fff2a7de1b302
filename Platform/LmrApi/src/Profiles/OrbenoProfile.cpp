/*
 * Builds the profile of a simulated Orbeno camera and the defect files it starts with.
 * MakeOrbenoProfile adds the features, stores the encoded factory defects as the preset file and
 * attaches OrbenoFirmware, which later decodes what EncodeOrbenoDefectFile wrote. The file names
 * must stay "DefectPixelCorrection" plus a set name given to AddCorrectionSetCameraFeatures, since
 * the firmware composes them that way. The block lengths in the encoder are written by hand, so a
 * change to a block's content must change its length too.
 */
#include <LmrApi/Profiles/OrbenoProfile.h>

#include <LmrApi/Virtual/CameraFunctions.h>

#include "Profiles/CorrectionSetCameraFeatures.h"
#include "Profiles/DefectWords.h"
#include "Profiles/OrbenoFirmware.h"

#include <LmrApi/Virtual/FileAccessOptions.h>

#include <algorithm>
#include <memory>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

const std::size_t IndexSlots = 16;

void AppendTag(std::vector<std::uint8_t>& bytes, const char (&text)[5])
{
    for (int i = 0; i < 4; ++i)
    {
        bytes.push_back(static_cast<std::uint8_t>(text[i]));
    }
}

void AppendTagged32(std::vector<std::uint8_t>& bytes, const char (&text)[5], std::uint32_t value)
{
    AppendTag(bytes, text);
    DefectWords::Append32(bytes, 4);
    DefectWords::Append32(bytes, value);
}

// The 16-slot row index in front of the data words: the word offset of the first row of each slot.
std::vector<std::uint16_t> RowIndex(const std::vector<std::uint16_t>& data, std::uint32_t height)
{
    std::vector<std::uint16_t> index(IndexSlots, 0);
    std::vector<bool> seen(IndexSlots, false);
    // With 1024 rows each slot covers 64 rows. Below 16 rows the quotient is 0, and the minimum of
    // 1 avoids a division by zero.
    const std::uint32_t rowsPerSlot = std::max<std::uint32_t>(height / IndexSlots, 1);
    for (std::size_t position = 0; position < data.size(); ++position)
    {
        if ((data[position] & 0xC000) != DefectWords::RowMarker)
            continue;
        // The rounded-down slot height can leave rows over: with 1000 rows a slot has 62, row 995
        // would fall in slot 16 and is counted in slot 15.
        const std::size_t slot = std::min<std::size_t>((data[position] & 0x3FFF) / rowsPerSlot, IndexSlots - 1);
        // Slot 0 keeps offset 0, the start of the data, wherever its first marker is. Later
        // markers of a slot do not move its entry.
        if (slot != 0 && !seen[slot])
            index[slot] = static_cast<std::uint16_t>(position);
        seen[slot] = true;
    }
    // Going upwards lets an offset carry across several empty slots: 0, 7, 0, 0 becomes 0, 7, 7,
    // 7.
    for (std::size_t slot = 1; slot < IndexSlots; ++slot)
        if (index[slot] == 0)
            index[slot] = index[slot - 1];
    return index;
}

FileProfile File(const std::string& name, std::uint64_t capacity, bool writable,
                 const std::vector<std::uint8_t>& content = {})
{
    FileProfile file;
    file.name = name;
    file.capacity = capacity;
    file.writable = writable;
    file.initialContent = content;
    return file;
}

}

std::vector<std::uint8_t> EncodeOrbenoDefectFile(const std::vector<PixelRun>& defects, std::uint32_t width,
                                                 std::uint32_t height)
{
    std::vector<std::uint16_t> data = DefectWords::Encode(defects);
    std::vector<std::uint16_t> set = RowIndex(data, height);
    // The index goes in front after it is computed, so its offsets count from the first data word
    // and not from the start of the set.
    set.insert(set.end(), data.begin(), data.end());
    set.push_back(DefectWords::EndWord);
    const std::uint32_t setBytes = static_cast<std::uint32_t>(set.size() * 2);

    std::vector<std::uint8_t> file;
    AppendTag(file, "PTY1");
    DefectWords::Append32(file, 4);
    AppendTag(file, "DPC0");
    AppendTag(file, "FCO1");
    DefectWords::Append32(file, 8);
    DefectWords::Append32(file, 0);
    DefectWords::Append32(file, 0x02000000);
    AppendTagged32(file, "DCT1", 2);
    AppendTagged32(file, "DFMT", 16);
    AppendTag(file, "IF01");
    // 72 is the sum of the inner blocks with their 8-byte headers: INDX 12, DSET 36, TMP1 12 and
    // EXP1 12.
    DefectWords::Append32(file, 72);
    AppendTagged32(file, "INDX", 0);
    AppendTag(file, "DSET");
    DefectWords::Append32(file, 28);
    // Seven words make the 28 bytes announced above. DecodeFile uses the first three: offset 0
    // into PDA1, the set's size including index and end word, and orientation 0.
    for (std::uint32_t value : {0u, setBytes, 0u, height, width, 0u, 0u})
        DefectWords::Append32(file, value);
    AppendTagged32(file, "TMP1", 0x41A00000);
    AppendTagged32(file, "EXP1", 0x447A0000);
    AppendTag(file, "PDA1");
    DefectWords::Append32(file, setBytes);
    for (std::uint16_t word : set)
        DefectWords::Append16(file, word);
    return file;
}

CameraProfile MakeOrbenoProfile(const OrbenoOptions& options)
{
    CameraProfile profile;
    AddCorrectionSetCameraFeatures(profile, options, "ORBENO", "CorrectionSet", {"Preset", "User"});

    const std::uint32_t width = static_cast<std::uint32_t>(options.sensorWidth);
    const std::uint32_t height = static_cast<std::uint32_t>(options.sensorHeight);
    FileAccessOptions files;
    // The user file starts empty, which DecodeFile turns into an empty list of runs.
    files.files = {File("DefectPixelCorrectionPreset", options.setFileCapacity, false,
                        EncodeOrbenoDefectFile(options.factoryDefects, width, height)),
                   File("DefectPixelCorrectionUser", options.setFileCapacity, true),
                   File("UserSetData", 1024, true)};
    AddFileAccessFeatures(profile, files);
    AddFamilyAcquisitionFeatures(profile, options);
    AddDeviceReset(profile);
    profile.firmware = std::make_shared<OrbenoFirmware>();
    return profile;
}

}
}
}
