/*
 * Fills and compares defect records; a default one has every field at -1, so isValid() refuses it
 * until its fields are set.
 */
#include "DefectInfo.h"

DefectInfo::DefectInfo() : DefectInfo(-1, -1, -1, -1, -1, -1, -1)
{
}

DefectInfo::DefectInfo(qint32 x, qint32 y, qint32 width, qint32 height, qint32 type, qint32 color, qint32 index)
    : x(x), y(y), width(width), height(height), type(type), color(color), index(index)
{
}

bool DefectInfo::isValid() const
{
    // Only -1 is refused, so a width of 0 or a value of -2 passes.
    return x != -1 && y != -1 && width != -1 && height != -1 && type != -1 && color != -1;
}

bool DefectInfo::operator==(const DefectInfo& other) const
{
    return x == other.x && y == other.y && width == other.width && height == other.height && type == other.type
        && color == other.color && index == other.index;
}

bool DefectInfo::operator!=(const DefectInfo& other) const
{
    return !(*this == other);
}
