/*
 * Declares a class that collects defects by row, writes them as a tagged file and, through static
 * methods, reads such a file back. Objects are needed only for writing; reading takes the bytes
 * and the sensor size. The add methods fill rowMap, and writeToFile, getRawData and getSizeInBytes
 * each go through the virtual createFileData, so overriding that one changes the output of all
 * three.
 */
#ifndef DPAL_DPCFILEORBENO_H
#define DPAL_DPCFILEORBENO_H

#include "DefectPixelAbstractionLayer/Source/DataHelper.h"
#include "DefectPixelAbstractionLayer/Source/ReverseCapability.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"
#include "DefectPixelAbstractionLayer/Source/SortableVector.h"
#include "DefectPixelAbstractionLayer/Source/XCoordinateEntry.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace QRV {
namespace DPC {

// Builder and reader of the defect file an Orbeno camera keeps per correction set.
// The destructor is not virtual: builders live only as local objects of their own class.
class DpcFileOrbeno
{
public:
    using XCoordinateEntry = DPC::XCoordinateEntry;

    // Kinds of data word, held in the top two bits. Since DATA_SET_X is 0, a plain pixel word
    // equals its x coordinate.
    static constexpr std::uint16_t DATA_SET_X = 0x0000;
    static constexpr std::uint16_t DATA_SET_X_ROW = 0x4000;
    static constexpr std::uint16_t DATA_SET_Y = 0x8000;
    static constexpr std::uint16_t DATA_SET_END = 0xC000;
    // Total bytes and bytes per entry; their quotient, 8, is the number of entries
    // pushBackInfoBlock works with.
    static constexpr std::uint16_t INFO_SIZE_ORBENO = 32;
    static constexpr std::uint16_t INFO_ELEMENT_SIZE_ORBENO = 4;

    // Throws for a Y capability without X, a zero width or fewer than 16 rows.
    DpcFileOrbeno(ReverseCapability capability, std::uint32_t width, std::uint32_t height);
    ~DpcFileOrbeno();

    virtual void pushBackInfoBlock(std::vector<std::uint16_t> words, boost::shared_ptr<DataHelper> buffer);
    virtual boost::shared_ptr<DataHelper> createFileData();
    virtual void addSinglePixelDefect(std::uint16_t x, std::uint16_t y);
    virtual void addPixelRowDefect(std::uint16_t firstX, std::uint16_t lastX, std::uint16_t y);
    virtual void addRowDefect(std::uint16_t y);
    virtual void writeToFile(std::string fileName);
    virtual std::vector<std::uint8_t> getRawData();
    virtual std::uint32_t getSizeInBytes();

    // Leaves rowMap as it is, so it can be called for one orientation after another.
    std::vector<std::uint16_t> calculateDataSet(ReverseCapability orientation);

    // width and height must be those of the sensor the file belongs to: they bound the
    // coordinates, and width decides whether a run is a full row.
    static SensorDefectList getSensorDefectsListFromRawData(const std::vector<std::uint8_t>& bytes,
                                                            std::uint16_t width, std::uint16_t height);
    // The returned range includes the row index, which a caller must skip before parsing.
    static std::pair<std::uint32_t, std::uint32_t> getDPCPayloadStartAndSize(boost::shared_ptr<DataHelper> buffer);
    static std::uint32_t findBlock(boost::shared_ptr<DataHelper> buffer, std::uint32_t tag, std::uint32_t start);
    // Refuses a run that ends before it starts and any pixel off the sensor, so no partial set results.
    static SensorDefectList parseSensorDefectsFromDataBlock(const std::vector<std::uint8_t>& block,
                                                            std::uint16_t width, std::uint16_t height);

protected:
    // Lets a derived class choose other info sizes; infoElementSize must not be 0, as
    // pushBackInfoBlock divides by it.
    DpcFileOrbeno(std::uint16_t infoSize,
                  std::uint16_t infoElementSize,
                  ReverseCapability capability,
                  std::uint32_t width,
                  std::uint32_t height);

    void checkConstructorParams(ReverseCapability capability, std::uint32_t width, std::uint32_t height);

    std::uint16_t infoSize;
    std::uint16_t infoElementSize;
    // Keyed by the unmirrored row. calculateDataSet relies on the map's ascending order for both
    // the slot index and the order of the blocks.
    std::map<std::uint16_t, SortableVector<XCoordinateEntry>> rowMap;
    // Kept in 16 bits like the coordinates that are compared with them.
    std::uint16_t width;
    std::uint16_t height;
    ReverseCapability capability;

private:
    void checkDefect(const std::string& defect, std::uint16_t firstX, std::uint16_t lastX, std::uint16_t y) const;
    void appendIndexBlock(const boost::shared_ptr<DataHelper>& buffer,
                          std::uint32_t index,
                          std::uint32_t setOffset,
                          std::uint32_t setSize,
                          ReverseCapability orientation) const;
};

} // namespace DPC
} // namespace QRV

#endif
