#ifndef LMRAPI_PROFILES_QUORRALPRODATASET_H
#define LMRAPI_PROFILES_QUORRALPRODATASET_H

#include <LmrApi/Profiles/QuorralProProfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// The family's GFF DPC file of one data set, as its factory writes it.
std::vector<std::uint8_t> EncodeQuorralProFile(const QuorralProDataset& dataset, std::uint32_t width,
                                               std::uint32_t height);

// The pixels of the file's first data set; none for a file without a whole PDA1 block.
std::vector<QuorralProPixel> DecodeQuorralProPixels(const std::vector<std::uint8_t>& file);

// 0x2800 for "DPC_User..." files, else 0x2000, OR the number after the last "_"; false when there is none.
bool QuorralProDatasetFileId(const std::string& fileName, std::int64_t& id);

}
}
}

#endif
