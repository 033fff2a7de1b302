#include "QRVTools/src/Object.h"

namespace QRV {
namespace System {

Object::~Object() = default;

} // namespace System
} // namespace QRV
