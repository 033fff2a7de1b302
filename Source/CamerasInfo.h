#ifndef TARVELLO_CAMERASINFO_H
#define TARVELLO_CAMERASINFO_H

#include <QString>

// One row of the camera list.
struct CamerasInfo
{
    CamerasInfo();

    bool dpc;
    // The camera can be opened with full access.
    bool access;
    QString name;
    QString model;
    QString id;
    QString serial;
    QString interfaceId;
};

#endif
