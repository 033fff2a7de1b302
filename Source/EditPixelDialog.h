#ifndef TARVELLO_EDITPIXELDIALOG_H
#define TARVELLO_EDITPIXELDIALOG_H

#include "ui_AddDialog.h"

#include <QDialog>
#include <QString>

#include <tuple>

// Changes the position and extent of one listed defect; the kind stays. The caller reads the result
// through GetNewPixelPoint once the dialog was accepted.
class EditPixelDialog : public QDialog
{
    Q_OBJECT

public:
    EditPixelDialog(QWidget* parent, int type, int x, int y, int sensorWidth, int sensorHeight, int width, int height);

    // x, y, width, height; all -1 after cancel.
    std::tuple<int, int, int, int> GetNewPixelPoint() const;

public slots:
    void OnConfirmButtonClick();
    void OnCancelButtonClick();
    void ValidateEnteredValues(const QString& text = QString());

private:
    static QString KindText(int code);

    Ui_AddDialog ui;
    int resultX;
    int resultY;
    int resultWidth;
    int resultHeight;
    int sensorWidth;
    int sensorHeight;
    int initialWidth;
    int initialHeight;
};

#endif
