/*
 * Copies the six arguments into the public fields as they are.
 */
#include "Source/TemporaryDefectInfo.h"

TemporaryDefectInfo::TemporaryDefectInfo(int x, int y, int width, int height, int type, double value)
    : x(x)
    , y(y)
    , width(width)
    , height(height)
    , type(type)
    , value(value)
{
}
