#ifndef TARVELLO_TEMPORARYDEFECTINFO_H
#define TARVELLO_TEMPORARYDEFECTINFO_H

// One entry found by the automatic detection, before it enters the defect list.
class TemporaryDefectInfo
{
public:
    TemporaryDefectInfo(int x, int y, int width, int height, int type, double value);

    int x;
    int y;
    int width;
    int height;
    int type;
    double value;
};

#endif
