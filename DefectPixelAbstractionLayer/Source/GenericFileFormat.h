#ifndef DPAL_GENERICFILEFORMAT_H
#define DPAL_GENERICFILEFORMAT_H

#include <boost/optional.hpp>

#include <cstdint>
#include <utility>
#include <vector>

// Writers of the generic file format: tagged blocks with little-endian values.
namespace QRV {
namespace GFF {

using Bytes = std::vector<std::uint8_t>;
// (row, column) of one defect pixel.
using RowColumnPair = std::pair<std::uint16_t, std::uint16_t>;

enum DpcType : std::uint32_t
{
    DPC_TYPE_ORBENO = 2,
    DPC_TYPE_QUORRAL_PRO = 3
};

enum DataFormat : std::uint32_t
{
    DATA_FORMAT_ORBENO = 16,
    DATA_FORMAT_QUORRAL_PRO = 17
};

enum FpncType : std::uint32_t
{
    FPNC_TYPE_QUORRAL_PRO = 4
};

// Pixel format code of a NUC data set, written as it is given.
enum PixelFormat : std::uint32_t
{
};

struct NucData
{
    std::uint32_t dsetValues[4];
    float gain;
    float temperature;
    float exposure;
    boost::optional<std::uint32_t> blm1Value;
    boost::optional<PixelFormat> pixelFormat;
    boost::optional<std::uint32_t> ubpcValue;
    std::vector<std::int32_t> spovValues;
    Bytes data;
};

// A gain that gain x 10000 cannot represent as an unsigned 32-bit value raises
// QRV::System::Exception before anything is written.
Bytes CreateFileDpc(const std::vector<Bytes>& dataSets, std::uint32_t height, std::uint32_t width, DpcType dpcType,
                    DataFormat dataFormat, boost::optional<float> gain, float temperature, float exposure,
                    std::uint32_t fcoValue);

Bytes CreateFileDpcQuorralPro(const Bytes& dataSet, std::uint32_t height, std::uint32_t width, float gain,
                              float temperature, float exposure, std::uint32_t fcoValue);
Bytes CreateFileDpcQuorralPro(const std::vector<Bytes>& dataSets, std::uint32_t height, std::uint32_t width,
                              float gain, float temperature, float exposure, std::uint32_t fcoValue);

Bytes CreateFileDpcOrbeno(const Bytes& dataSet, std::uint32_t height, std::uint32_t width, float temperature,
                          float exposure, std::uint32_t fcoValue);
Bytes CreateFileDpcOrbeno(const std::vector<Bytes>& dataSets, std::uint32_t height, std::uint32_t width,
                          float temperature, float exposure, std::uint32_t fcoValue);

// Quorral Pro data set: one record per pair in the given order, then the end marker.
Bytes CoordsToVector(const std::vector<RowColumnPair>& pairs);

Bytes CreateFileNuc(const std::vector<NucData>& nucSets, FpncType fpncType, DataFormat dataFormat,
                    std::uint32_t fcoValue);
Bytes CreateFileNucQuorralPro(const std::vector<NucData>& nucSets, std::uint32_t fcoValue);

// Packs the low bitsPerPixel bits of each value, least significant bit first.
// Throws std::invalid_argument for bit counts outside 1 to 16.
Bytes ConvertMonoToMonoPacked(const std::vector<std::uint16_t>& values, std::int32_t bitsPerPixel);

} // namespace GFF
} // namespace QRV

#endif
