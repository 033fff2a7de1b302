#ifndef TARVELLO_INTERFACEOBSERVER_H
#define TARVELLO_INTERFACEOBSERVER_H

#include <LmrApi/LmrApi.h>

#include <QObject>

// Turns the SDK's interface-list call-backs into a signal; which interface changed is not passed on.
class InterfaceObserver : public QObject, public LmrApi::IInterfaceListObserver
{
    Q_OBJECT

public:
    void InterfaceListChanged(LmrApi::InterfacePtr interface, LmrApi::UpdateTriggerType reason) override;

signals:
    void updateInterfaceList();
};

#endif
