#ifndef TARVELLO_CAMERAOBSERVER_H
#define TARVELLO_CAMERAOBSERVER_H

#include <LmrApi/LmrApi.h>

#include <QMetaType>
#include <QObject>

// Both cross threads in queued signals; the controller registers them under these names.
Q_DECLARE_METATYPE(LmrApi::CameraPtr)
Q_DECLARE_METATYPE(LmrApi::UpdateTriggerType)

// Turns the SDK's camera-list call-backs, which run on an SDK thread, into a Qt signal.
class CameraObserver : public QObject, public LmrApi::ICameraListObserver
{
    Q_OBJECT

public:
    void CameraListChanged(LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason) override;

signals:
    void CameraListChangedSignal(LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason);
};

#endif
