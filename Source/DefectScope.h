#ifndef TARVELLO_DEFECTSCOPE_H
#define TARVELLO_DEFECTSCOPE_H

#include <QCoreApplication>

class DefectInfo;
class QLabel;
class QLineEdit;
class QPushButton;

// The one rule by which the add and edit dialogs check a typed defect against the sensor.
class DefectScope
{
    Q_DECLARE_TR_FUNCTIONS(DefectScope)

public:
    // The defect's rectangle lies on the sensor and is not empty.
    static bool IsInScope(int x, int y, int width, int height, int sensorWidth, int sensorHeight);

    // Holds a defect brought from another camera to this sensor. A Row is a whole row and a Column a whole
    // column of whatever sensor they land on: they are held by their y (x) alone and take this sensor's
    // width (height). Every other kind keeps its rectangle, which must lie on the sensor. False when the
    // defect has no place on this sensor; it is then left as it was.
    static bool FitToSensor(DefectInfo& defect, int sensorWidth, int sensorHeight);

    // Checks what the four fields of a defect form hold and shows the outcome on the form; true when OK
    // may send them.
    template <typename Form>
    static bool CheckForm(const Form& ui, int sensorWidth, int sensorHeight)
    {
        return Check({ui.lineEditX, ui.lineEditY, ui.lineEditWidth, ui.lineEditHeight}, sensorWidth, sensorHeight,
                     ui.outOfScopeLabel, ui.confirmButton);
    }

private:
    struct Fields
    {
        const QLineEdit* x;
        const QLineEdit* y;
        const QLineEdit* width;
        const QLineEdit* height;
    };
    static bool Check(const Fields& fields, int sensorWidth, int sensorHeight, QLabel* message, QPushButton* confirm);
};

#endif
