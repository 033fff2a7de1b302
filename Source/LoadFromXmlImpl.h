#ifndef TARVELLO_LOADFROMXMLIMPL_H
#define TARVELLO_LOADFROMXMLIMPL_H

#include <QString>

#include <vector>

class TreeModel;

// Replaces the model's list by the defects of an XML defect-list file. Every entry must lie on the
// sensor and have a supported code; otherwise, or when the file cannot be read, the result is false
// and the model keeps its list.
bool LoadFromXmlImpl(QString path, TreeModel* model, int sensorWidth, int sensorHeight,
                     std::vector<int> supportedCodes);

#endif
