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

    // Checks what the four fields of a defect form hold and shows the outcome on the form.
    template <typename Form>
    static void CheckForm(const Form& ui, int sensorWidth, int sensorHeight)
    {
        ShowScope(IsInScope(ui.lineEditX->text().toInt(), ui.lineEditY->text().toInt(),
                      ui.lineEditWidth->text().toInt(), ui.lineEditHeight->text().toInt(), sensorWidth, sensorHeight),
            ui.outOfScopeLabel, ui.confirmButton);
    }
};

#endif
