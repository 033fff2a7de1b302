#include "CamerasInfo.h"

// The flags are set by whoever fills the entry; false keeps a half-filled entry harmless.
CamerasInfo::CamerasInfo() : dpc(false), access(false) {}
