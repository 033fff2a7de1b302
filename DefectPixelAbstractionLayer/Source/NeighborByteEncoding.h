#ifndef DPAL_NEIGHBORBYTEENCODING_H
#define DPAL_NEIGHBORBYTEENCODING_H

#include "DefectPixelAbstractionLayer/Source/CameraInfo.h"
#include "DefectPixelAbstractionLayer/Source/DefectivePixelInfo.h"
#include "DefectPixelAbstractionLayer/Source/DpcHeader.h"
#include "DefectPixelAbstractionLayer/Source/PixelCoords.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>
#include <vector>

namespace QRV {
namespace DPC {

// Encodes single defect pixels with the 9-bit mask of usable neighbours in their row
// (bit 4 - d for column offset d) and writes the neighbour-byte defect file.
class NeighborByteEncoding
{
public:
    NeighborByteEncoding();
    explicit NeighborByteEncoding(const CameraInfo& cameraInfo);
    virtual ~NeighborByteEncoding();

    void Initialize(const CameraInfo& cameraInfo, const std::vector<PixelCoords>& defects);
    void Clear();

    // False, with the encoded list untouched, for an empty list or a sensor width of 8 or less.
    // Throws QRV::System::Exception for a sensor type other than "Mono" and "Bayer".
    bool Generate1DNbEncodingFromDefectList();

    std::vector<PixelCoords> RemoveOutOfRangeDefects(const CameraInfo& cameraInfo);
    std::vector<PixelCoords> RemoveUncorrectableDefects();
    std::vector<PixelCoords> GetUnrecommendedDefects() const;

    std::uint32_t GetDefectFileSize() const;
    bool PrepareBinaryDefectFile(std::vector<std::uint8_t>& buffer);

    bool GetDpcInfoAt(unsigned index, DefectivePixelInfo& info) const;
    int GetNumberOfDefects() const;

    // Pixels of a neighbour-byte defect file in file order. Raises QRV::System::Exception when
    // the buffer is shorter than its header or than the records the header announces.
    static SensorDefectList DecodeBinaryDefectFile(const std::vector<std::uint8_t>& buffer);

private:
    std::uint32_t neighbourMask(const PixelCoords& defect, int step) const;
    template <typename Predicate>
    std::vector<PixelCoords> removeEncoded(Predicate remove);

    CameraInfo m_cameraInfo;
    std::vector<PixelCoords> m_defects;
    DpcHeader m_header;
    std::vector<DefectivePixelInfo> m_encoded;
    bool m_isEncoded;
};

} // namespace DPC
} // namespace QRV

#endif
