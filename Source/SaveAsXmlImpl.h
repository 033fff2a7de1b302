#ifndef TARVELLO_SAVEASXMLIMPL_H
#define TARVELLO_SAVEASXMLIMPL_H

#include "DefectInfo.h"

#include <QString>
#include <QVector>

// Writes the defect list as an XML defect-list file. Records the reader would refuse (a cluster read from
// the camera) are left out. The old file stays as it was unless the whole new file was written; returns
// false when nothing was saved.
bool SaveAsXmlImpl(QString path, const QVector<DefectInfo>& list);

#endif
