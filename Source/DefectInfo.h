#ifndef TARVELLO_DEFECTINFO_H
#define TARVELLO_DEFECTINFO_H

#include <QtGlobal>

// The application's defect code, shared by the list, the dialogs, the XML file, the detection and the view.
using DefectCode = int;

namespace DefectCodes {
constexpr DefectCode SINGLE_PIXEL = 0;
constexpr DefectCode PIXEL_COLUMN = 1;
constexpr DefectCode PIXEL_ROW = 2;
constexpr DefectCode CLUSTER = 3;
constexpr DefectCode COLUMN = 4;
constexpr DefectCode ROW = 5;
} // namespace DefectCodes

// One listed defect; -1 marks a field as unset.
class DefectInfo
{
public:
    DefectInfo();
    DefectInfo(qint32 x, qint32 y, qint32 width, qint32 height, qint32 type, qint32 color, qint32 index);

    // The index is a bookkeeping number and does not decide whether the defect is usable.
    bool isValid() const;

    bool operator==(const DefectInfo& other) const;
    bool operator!=(const DefectInfo& other) const;

    qint32 x;
    qint32 y;
    qint32 width;
    qint32 height;
    qint32 type;
    qint32 color;
    qint32 index;
};

#endif
