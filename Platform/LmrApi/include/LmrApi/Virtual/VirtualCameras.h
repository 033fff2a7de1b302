#ifndef LMRAPI_VIRTUAL_VIRTUALCAMERAS_H
#define LMRAPI_VIRTUAL_VIRTUALCAMERAS_H

#include <LmrApi/Virtual/CallRecord.h>
#include <LmrApi/Virtual/CameraMemory.h>
#include <LmrApi/Virtual/CameraConfiguration.h>
#include <LmrApi/Virtual/CameraFunctions.h>
#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/FeatureProfile.h>
#include <LmrApi/Virtual/FeatureStore.h>
#include <LmrApi/Virtual/FileAccessOptions.h>
#include <LmrApi/Virtual/FileOperation.h>
#include <LmrApi/Virtual/FileProfile.h>
#include <LmrApi/Virtual/FileStore.h>
#include <LmrApi/Virtual/Firmware.h>
#include <LmrApi/Virtual/MemoryRegionProfile.h>
#include <LmrApi/Virtual/PixelFormats.h>
#include <LmrApi/Virtual/SensorDescription.h>
#include <LmrApi/Virtual/SensorOptions.h>
#include <LmrApi/Virtual/StreamCounts.h>
#include <LmrApi/Virtual/StreamProfile.h>
#include <LmrApi/Virtual/TestControl.h>

#endif
