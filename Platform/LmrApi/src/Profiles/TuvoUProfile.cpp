/*
 * Builds the profile of a simulated Tuvo U camera and encodes its defect file: a 12-byte header, a
 * 32-byte row index and the defect words. The encoded factory defects go into the storage file of
 * the factory set, not into the visible file, which TuvoUFirmware fills when a set is selected.
 * The storage files are registered like the others and then taken out of the file selector, so the
 * firmware can still reach them by name.
 */
#include <LmrApi/Profiles/TuvoUProfile.h>

#include "Profiles/CorrectionSetCameraFeatures.h"
#include "Profiles/DefectWords.h"
#include "Profiles/TuvoUFirmware.h"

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

const std::size_t InfoEntries = 16;
const std::uint16_t InfoBytes = 32;
const std::uint16_t HeaderBytes = 12;

// Per slot of rows the number of the word pair holding the slot's first row marker; empty slots repeat
// the slot before them.
std::vector<std::uint16_t> InfoBlock(const std::vector<std::uint16_t>& words, std::uint32_t height)
{
    const std::uint32_t rowsPerSlot = std::max<std::uint32_t>(height / InfoEntries, 1);
    std::vector<int> first(InfoEntries, -1);
    // An odd last word is not visited. It is the end word, which the caller appends last, so no
    // row marker is missed.
    for (std::size_t pair = 0; 2 * pair + 1 < words.size(); ++pair)
    {
        for (std::size_t word = 2 * pair; word < 2 * pair + 2; ++word)
        {
            if ((words[word] & 0xC000) != DefectWords::RowMarker)
                continue;
            const std::size_t slot = (words[word] & 0x3FFF) / rowsPerSlot;
            // Rows left over by the rounded-down slot height get no entry: with 1000 rows a slot
            // has 62, so row 992 falls in slot 16 and is passed over.
            if (slot < InfoEntries && first[slot] < 0)
                first[slot] = static_cast<int>(pair);
            break;
        }
    }
    std::vector<std::uint16_t> info;
    std::uint16_t value = 0;
    for (int entry : first)
    {
        // Empty slots before the first marker get 0. First pairs of -1, 3, -1 become 0, 3, 3.
        if (entry >= 0)
            value = static_cast<std::uint16_t>(entry);
        info.push_back(value);
    }
    return info;
}

FileProfile File(const std::string& name, std::uint64_t capacity, const std::vector<std::uint8_t>& content = {})
{
    FileProfile file;
    file.name = name;
    file.capacity = capacity;
    file.initialContent = content;
    return file;
}

}

std::vector<std::uint8_t> EncodeTuvoUDefectFile(const std::vector<PixelRun>& defects, std::uint32_t,
                                                std::uint32_t height)
{
    std::vector<std::uint16_t> words = DefectWords::Encode(defects);
    words.push_back(DefectWords::EndWord);
    // The header stores this length in 16 bits, so the set can have at most 32767 words, end word
    // included.
    const std::uint16_t setBytes = static_cast<std::uint16_t>(words.size() * 2);

    std::vector<std::uint8_t> file;
    DefectWords::Append16(file, 2);
    DefectWords::Append16(file, 4);
    // The total counts header, index and words: five words give 32 + 10 + 12 = 54 bytes. The two
    // lengths that follow sit at bytes 8 and 10, where TuvoUFirmware::DecodeFile reads them.
    DefectWords::Append32(file, static_cast<std::uint32_t>(InfoBytes + setBytes + HeaderBytes));
    DefectWords::Append16(file, setBytes);
    DefectWords::Append16(file, InfoBytes);
    for (std::uint16_t entry : InfoBlock(words, height))
        DefectWords::Append16(file, entry);
    for (std::uint16_t word : words)
        DefectWords::Append16(file, word);
    return file;
}

CameraProfile MakeTuvoUProfile(const TuvoUOptions& options)
{
    CameraProfile profile;
    AddCorrectionSetCameraFeatures(profile, options, "Tuvo U", "CorrectionSetSelector", {"Factory", "User"});

    const std::vector<std::uint8_t> factory = EncodeTuvoUDefectFile(
        options.factoryDefects, static_cast<std::uint32_t>(options.sensorWidth),
        static_cast<std::uint32_t>(options.sensorHeight));
    FileAccessOptions files;
    // The visible file and the user storage start empty; the factory storage alone holds defects.
    files.files = {File(TuvoUFirmware::SetFile, options.setFileCapacity), File("UserSetData", 1024),
                   File(TuvoUFirmware::StorageFile("Factory"), options.setFileCapacity, factory),
                   File(TuvoUFirmware::StorageFile("User"), options.setFileCapacity)};
    AddFileAccessFeatures(profile, files);
    AddFamilyAcquisitionFeatures(profile, options);
    // The storage of the sets stays inside the camera: no FileSelector entry reaches it.
    std::vector<EnumEntryProfile>& entries = profile.FindFeature("FileSelector")->entries;
    // This must come after AddFileAccessFeatures, which is given the storage files. Erasing an
    // entry leaves the file itself in place and the remaining entries in their order.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const EnumEntryProfile& entry) {
                                     // 15 is the length of the prefix, which has to match the one
                                     // TuvoUFirmware::StorageFile puts before the set name.
                                     return entry.name.compare(0, 15, "TuvoUSetStorage") == 0;
                                 }),
                  entries.end());
    profile.firmware = std::make_shared<TuvoUFirmware>();
    return profile;
}

}
}
}
