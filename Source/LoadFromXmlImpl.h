#ifndef TARVELLO_LOADFROMXMLIMPL_H
#define TARVELLO_LOADFROMXMLIMPL_H

#include <QString>

#include <vector>

class TreeModel;

// Replaces the model's list by the defects of an XML defect-list file. Every entry must lie on the sensor
// and be of a kind the camera can hold: every kind where it stores single pixels, as the upload stores any
// other kind by its pixels. Otherwise, or when the file cannot be read, the result is false, the model
// keeps its list and problem (when given) tells what is wrong and where.
bool LoadFromXmlImpl(QString path, TreeModel* model, int sensorWidth, int sensorHeight,
                     std::vector<int> supportedCodes, QString* problem = nullptr);

#endif
