#include "QRVTools/src/File.h"

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

File::~File() = default;

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV
