#ifndef TARVELLO_DEFECTSCOPE_H
#define TARVELLO_DEFECTSCOPE_H

class QLabel;
class QPushButton;

// The one rule by which the add and edit dialogs check a typed defect against the sensor.
class DefectScope
{
public:
    // The defect's rectangle lies on the sensor and is not empty.
    static bool IsInScope(int x, int y, int width, int height, int sensorWidth, int sensorHeight);
    static void ShowScope(bool inScope, QLabel* message, QPushButton* confirm);
};

#endif
