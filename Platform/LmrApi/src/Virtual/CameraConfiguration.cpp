/*
 * Reads a list of cameras from text, one camera or the word "defaults" per line. Each line is
 * split into words, the first picks a kind whose default settings serve as the base, and the
 * key=value words that follow replace single settings. Any mistake is thrown as a LineError from
 * wherever it is found and caught in one place, which adds the source and line number. The result
 * is all or nothing: one wrong line leaves the caller's list empty.
 */
#include <LmrApi/Virtual/CameraConfiguration.h>

#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrApi/Virtual/PixelFormats.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace LmrApi
{
namespace Virtual
{

namespace
{

// A wrong line; the text says what is wrong with it.
struct LineError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The kind words as written in the text; upper and lower case must match.
const std::map<std::string, CameraKind>& Kinds()
{
    static const std::map<std::string, CameraKind> kinds = {
        {"orbeno", CameraKind::Orbeno},
        {"tuvo-u", CameraKind::TuvoU},
        {"quorral-pro", CameraKind::QuorralPro},
        {"gige-defect-mask", CameraKind::DefectMaskingGigE},
        {"gige-column-mask", CameraKind::ColumnMaskingGigE},
        {"plain", CameraKind::Plain},
    };
    return kinds;
}

// Words separated by blanks; a double quote starts a part that runs to the next double quote, blanks included.
std::vector<std::string> SplitWords(const std::string& line)
{
    // Quotes are dropped and can stand inside a word: name="Left camera" gives the single word
    // name=Left camera.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : line)
    {
        if (c == '"')
        {
            quoted = !quoted;
            // Lets an empty pair of quotes count as a word of its own.
            inWord = true;
        }
        else if (!quoted && std::isspace(static_cast<unsigned char>(c)))
        {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        }
        else
        {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        throw LineError("a double quote is not closed");
    if (inWord)
        words.push_back(word);
    return words;
}

std::uint32_t ParseSize(const std::string& key, const std::string& value)
{
    // Six digits at most, so that stoul cannot overflow and throw its own exception. Signs, blanks
    // and an empty value fail the digit test and are read as 0.
    const bool digits = !value.empty() && value.size() <= 6 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long size = digits ? std::stoul(value) : 0;
    if (size < MinimumSensorSize || size > MaximumSensorSize)
        throw LineError(key + " must be a whole number from " + std::to_string(MinimumSensorSize) + " to " +
                        std::to_string(MaximumSensorSize) + ", not \"" + value + "\"");
    return static_cast<std::uint32_t>(size);
}

// A decimal number such as 60 or 29.97, within the range a camera can start with.
double ParseFrameRate(const std::string& key, const std::string& value)
{
    // Without a point, find returns npos and substr takes the whole text, so "60" has no fraction.
    const std::size_t point = value.find('.');
    const std::string whole = value.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : value.substr(point + 1);
    // One to three digits are needed before the point and, if there is a point, one to three after
    // it. Both "30." and ".5" fail this test.
    const bool digits = !whole.empty() && whole.size() <= 3 &&
                        whole.find_first_not_of("0123456789") == std::string::npos &&
                        (point == std::string::npos ||
                         (!fraction.empty() && fraction.size() <= 3 &&
                          fraction.find_first_not_of("0123456789") == std::string::npos));
    // Not strtod: the application's locale may write decimals with a comma.
    double rate = digits ? std::stoul(whole) : 0.0;
    double place = 1.0;
    // For 29.97 this adds 9 * 0.1 and 7 * 0.01 to 29. Malformed text gives no digits to add and
    // stays at 0.
    for (const char digit : digits ? fraction : std::string())
    {
        place /= 10.0;
        rate += (digit - '0') * place;
    }
    if (rate < MinimumFrameRate || rate > MaximumFrameRate)
    {
        std::ostringstream text;
        text << key << " must be a number of frames per second from " << MinimumFrameRate << " to "
             << MaximumFrameRate << ", not \"" << value << "\"";
        throw LineError(text.str());
    }
    return rate;
}

std::vector<LmrPixelFormatType> ParseFormats(const std::string& value)
{
    std::vector<LmrPixelFormatType> formats;
    std::istringstream names(value);
    std::string name;
    // Names are compared exactly, blanks included. A comma at the very end adds no further name,
    // and a format named twice is kept twice.
    while (std::getline(names, name, ','))
    {
        const PixelFormatInfo* found = nullptr;
        for (const PixelFormatInfo& format : AllPixelFormats())
            if (name == format.name)
                found = &format;
        if (!found)
            throw LineError("unknown pixel format \"" + name + "\"");
        formats.push_back(found->code);
    }
    // Reached with an empty list when nothing follows the equals sign.
    if (formats.empty())
        throw LineError("formats names no pixel format");
    return formats;
}

TransportLayerKind ParseTransport(const std::string& value)
{
    if (value == "maker")
        return TransportLayerKind::Maker;
    if (value == "foreign")
        return TransportLayerKind::Foreign;
    throw LineError("transport must be maker or foreign, not \"" + value + "\"");
}

// Text values are taken as they are, even empty ones; the id is checked later by ParseCamera. The
// kind must be set before this call, since the family key depends on it.
void ApplySetting(CameraSettings& camera, const std::string& key, const std::string& value)
{
    if (key == "id")
        camera.id = value;
    else if (key == "name")
        camera.name = value;
    else if (key == "model")
        camera.model = value;
    else if (key == "serial")
        camera.serialNumber = value;
    else if (key == "interface")
        camera.interfaceId = value;
    else if (key == "width")
        camera.width = ParseSize(key, value);
    else if (key == "height")
        camera.height = ParseSize(key, value);
    else if (key == "formats")
        camera.pixelFormats = ParseFormats(value);
    else if (key == "fps")
        camera.frameRate = ParseFrameRate(key, value);
    else if (key == "transport")
        camera.transportLayer = ParseTransport(value);
    else if (key == "family" && camera.kind == CameraKind::Plain)
        camera.family = value;
    else if (key == "family")
        throw LineError("family can only be given to a plain camera");
    else
        throw LineError("unknown key \"" + key + "\"");
}

// The default camera of that kind: what a line does not give stays as there.
CameraSettings Template(CameraKind kind)
{
    for (const CameraSettings& camera : DefaultCameraSettings())
        if (camera.kind == kind)
            return camera;
    // Reached when no default camera has this kind; the settings then keep their initial values.
    CameraSettings camera;
    camera.kind = kind;
    return camera;
}

// Expects at least one word, which ParseLine makes sure of.
CameraSettings ParseCamera(const std::vector<std::string>& words)
{
    const auto kind = Kinds().find(words.front());
    if (kind == Kinds().end())
        throw LineError("unknown camera kind \"" + words.front() + "\"");
    CameraSettings camera = Template(kind->second);
    // Id and name are not taken over from the default camera: each line must give its own id, and
    // a name left out stays empty.
    camera.id.clear();
    camera.name.clear();
    std::set<std::string> given;
    for (std::size_t i = 1; i < words.size(); ++i)
    {
        // The first equals sign separates, so a value may contain more of them.
        const std::size_t equals = words[i].find('=');
        if (equals == std::string::npos || equals == 0)
            throw LineError("\"" + words[i] + "\" is not of the form key=value");
        const std::string key = words[i].substr(0, equals);
        if (!given.insert(key).second)
            throw LineError("key \"" + key + "\" is given twice");
        ApplySetting(camera, key, words[i].substr(equals + 1));
    }
    // An id given as an empty value also ends here.
    if (camera.id.empty())
        throw LineError("the camera has no id");
    return camera;
}

void ParseLine(const std::string& line, std::vector<CameraSettings>& cameras, std::set<std::string>& ids)
{
    // A # starts a comment only as the first character after blanks; later in a line it is
    // ordinary text. The carriage return counts as blank, so an empty line with Windows line ends
    // is skipped.
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#')
        return;
    const std::vector<std::string> words = SplitWords(line);
    // An empty pair of quotes at the start gives a first word without text.
    if (words.empty() || words.front().empty())
        throw LineError("the line names no camera kind");
    std::vector<CameraSettings> added;
    if (words.front() == "defaults")
    {
        if (words.size() != 1)
            throw LineError("\"defaults\" takes no keys");
        added = DefaultCameraSettings();
    }
    else
        added.push_back(ParseCamera(words));
    // Ids must be unique over the whole text, so "defaults" listed twice fails, as does a camera
    // that reuses the id of a default one.
    for (const CameraSettings& camera : added)
        if (!ids.insert(camera.id).second)
            throw LineError("a camera with id \"" + camera.id + "\" is already listed");
    cameras.insert(cameras.end(), added.begin(), added.end());
}

}

bool ParseCameraConfiguration(std::istream& text, const std::string& sourceName, std::vector<CameraSettings>& cameras,
                              std::string& error)
{
    cameras.clear();
    std::vector<CameraSettings> parsed;
    std::set<std::string> ids;
    std::string line;
    // Counts skipped lines too, so that the number in the message matches the text.
    for (unsigned number = 1; std::getline(text, line); ++number)
    {
        try
        {
            ParseLine(line, parsed, ids);
        }
        catch (const LineError& wrong)
        {
            error = "Camera configuration " + sourceName + ", line " + std::to_string(number) + ": " + wrong.what() +
                    ".";
            return false;
        }
    }
    // Handed over only after the last line was accepted. The error text is not touched on success.
    cameras = std::move(parsed);
    return true;
}

bool ReadCameraConfiguration(const std::string& path, std::vector<CameraSettings>& cameras, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        cameras.clear();
        error = "Camera configuration " + path + " cannot be read.";
        return false;
    }
    return ParseCameraConfiguration(file, path, cameras, error);
}

}
}
