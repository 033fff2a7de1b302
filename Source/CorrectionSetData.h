#ifndef TARVELLO_CORRECTIONSETDATA_H
#define TARVELLO_CORRECTIONSETDATA_H

#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"

#include <QObject>
#include <QWidget>

#include <boost/shared_ptr.hpp>

// The application's record of one correction set of the opened camera: name, metadata and flags, no defects.
class CorrectionSetData : public QObject, public QRV::DPC::CorrectionSet
{
    Q_OBJECT

public:
    CorrectionSetData(const boost::shared_ptr<QRV::DPC::CorrectionSet>& source, bool writable, bool available,
                      QWidget* parent = nullptr);

    void SetIfDpcOn(bool on);
    bool GetIfDpcOn();
    void SetIfRestoreDefSetAvailable(bool isAvailable);
    bool GetIfRestoreDefSetAvailable();

    bool IsWritable() const;
    bool IsAvailable() const;
    bool IsEmpty() const;
    void SetIsEmpty(bool isEmpty);

    // True for another set whose metadata would be duplicated.
    bool IsEqual(const CorrectionSetData& other) const;

private:
    bool dpcOn;
    bool restoreDefSetAvailable;
    bool writable;
    bool available;
    bool empty;
};

#endif
