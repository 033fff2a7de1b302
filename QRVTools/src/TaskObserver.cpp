#include "QRVTools/src/TaskObserver.h"

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

TaskObserver::~TaskObserver() = default;

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV
