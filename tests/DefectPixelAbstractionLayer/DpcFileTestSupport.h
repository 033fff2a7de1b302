/*
 * Builds the byte strings and defect objects that the defect-file tests compare against, and turns
 * results back into text. Expected files are put together from little-endian words and blocks with
 * append; what a reader returns goes through describe, so a whole list is checked with one string
 * comparison. errorOf does the same for failures, by turning a thrown QRV::System::Exception into
 * its message.
 */
#ifndef TESTS_DPAL_DPCFILETESTSUPPORT_H
#define TESTS_DPAL_DPCFILETESTSUPPORT_H

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"
#include "QRVTools/src/Exception.h"

#include <boost/make_shared.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace DpcFileTest {

using Bytes = std::vector<std::uint8_t>;

inline void append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
inline Bytes le32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Little-endian bytes of 16-bit data-set words.
inline Bytes words(std::initializer_list<std::uint16_t> values)
{
    Bytes bytes;
    for (std::uint16_t value : values)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

inline Bytes repeated(std::uint16_t value, std::size_t count)
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i)
    {
        append(bytes, words({value}));
    }
    return bytes;
}

// How the readers end the message for a data word that does not fit the sensor.
const std::string DAMAGED = "The file might be damaged.";

// The size test must come first: with a text shorter than the ending, the unsigned subtraction
// would wrap to a huge position and compare would throw std::out_of_range.
inline bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The message of the QRV::System::Exception the call throws, or "" when it returns.
inline std::string errorOf(const std::function<void()>& call)
{
    // Exceptions of unrelated types pass through and fail the calling test, so an empty result
    // means that the call returned or threw with an empty message.
    try
    {
        call();
    }
    catch (const QRV::System::Exception& e)
    {
        return e.GetMessage();
    }
    return "";
}

// Returns the base pointer type, as pixelRow and row do, so that the three kinds can be mixed in
// one SensorDefectList.
inline QRV::DPC::SensorDefectPtr pixel(std::uint32_t x, std::uint32_t y)
{
    return boost::make_shared<QRV::DPC::PixelDefect>(x, y);
}

inline QRV::DPC::SensorDefectPtr pixelRow(std::uint32_t x, std::uint32_t y, std::uint32_t width)
{
    return boost::make_shared<QRV::DPC::PixelRowDefect>(x, y, width);
}

inline QRV::DPC::SensorDefectPtr row(std::uint32_t y)
{
    return boost::make_shared<QRV::DPC::RowDefect>(y);
}

// Entries keep the list order and end with a space, so an empty list gives "" and two defects read
// "P(5,10) PR(20,10,5) ". The third number of PR is the width, not the last column.
inline std::string describe(const QRV::DPC::SensorDefectList& defects)
{
    std::ostringstream text;
    for (const QRV::DPC::SensorDefectPtr& defect : defects)
    {
        switch (defect->GetSensorDefectType())
        {
        // The casts below are used without a null check, so a defect's type value has to agree
        // with its class.
        case QRV::DPC::SensorDefectType::Pixel:
        {
            auto p = boost::dynamic_pointer_cast<QRV::DPC::PixelDefect>(defect);
            text << "P(" << p->getX() << "," << p->getY() << ") ";
            break;
        }
        case QRV::DPC::SensorDefectType::PixelRow:
        {
            auto p = boost::dynamic_pointer_cast<QRV::DPC::PixelRowDefect>(defect);
            text << "PR(" << p->getX() << "," << p->getY() << "," << p->getWidth() << ") ";
            break;
        }
        case QRV::DPC::SensorDefectType::Row:
            text << "R(" << boost::dynamic_pointer_cast<QRV::DPC::RowDefect>(defect)->getY() << ") ";
            break;
        default: text << "other "; break;
        }
    }
    return text.str();
}

} // namespace DpcFileTest

#endif
