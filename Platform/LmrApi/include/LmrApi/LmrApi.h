#ifndef LMRAPI_LMRAPI_H
#define LMRAPI_LMRAPI_H

#include <LmrApi/Camera.h>
#include <LmrApi/EnumEntry.h>
#include <LmrApi/Feature.h>
#include <LmrApi/FeatureContainer.h>
#include <LmrApi/Frame.h>
#include <LmrApi/ICameraListObserver.h>
#include <LmrApi/IFrameObserver.h>
#include <LmrApi/IInterfaceListObserver.h>
#include <LmrApi/Interface.h>
#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/LmrSystem.h>
#include <LmrApi/SharedPointerDefines.h>
#include <LmrApi/Stream.h>
#include <LmrApi/TransportLayer.h>

#endif
