#ifndef LMRAPI_VIRTUAL_STARTUPCAMERAS_H
#define LMRAPI_VIRTUAL_STARTUPCAMERAS_H

namespace LmrApi
{
namespace Virtual
{

// Plugs in the start-up cameras when none is plugged in and the default set is enabled.
void PlugInStartupCameras();

}
}

#endif
