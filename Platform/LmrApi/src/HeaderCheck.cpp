#include <LmrApi/LmrApi.h>
#include <LmrApi/Virtual/VirtualCameras.h>
