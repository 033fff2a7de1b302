#ifndef TARVELLO_SAVEASXMLIMPL_H
#define TARVELLO_SAVEASXMLIMPL_H

#include "DefectInfo.h"

#include <QString>
#include <QVector>

// Writes every record of the defect list as an XML defect-list file; a list holding a record that no
// camera could load back is not written. The old file stays as it was unless the whole new file was
// written; returns false when nothing was saved.
bool SaveAsXmlImpl(QString path, const QVector<DefectInfo>& list);

#endif
