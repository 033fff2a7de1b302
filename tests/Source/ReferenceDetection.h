#ifndef TARVELLO_TESTS_REFERENCEDETECTION_H
#define TARVELLO_TESTS_REFERENCEDETECTION_H

#include "Source/TemporaryDefectInfo.h"

#include <QImage>
#include <QList>

#include <vector>

// The detection steps written out literally and slowly: every read through QImage::pixel, every merge
// search from the start of the list. Only the peak test is the exact integer form.
QList<TemporaryDefectInfo> ReferenceDetection(
    const QImage& image, int threshold, int cameraWidth, int cameraHeight, const std::vector<int>& codes);

#endif
