#ifndef TARVELLO_ADDDIALOG_H
#define TARVELLO_ADDDIALOG_H

#include "ui_AddDialog.h"

#include <QDialog>
#include <QString>

#include <vector>

// Collects one new defect by kind and coordinates, checked against the sensor size. It never touches
// the defect list: the defect goes out through SendDataBack, colour 0 (added in the application).
class AddDialog : public QDialog
{
    Q_OBJECT

public:
    AddDialog(QWidget* parent, int width, int height, const std::vector<int>& supportedCodes);

    // Places the dialog itself before it is first shown, unless it was placed already.
    void setVisible(bool visible) override;

signals:
    void SendDataBack(int x, int y, int width, int height, int type, int color);

public slots:
    void OnButtonAddClick();
    void OnCancelButtonClick();
    void OnCurrentItemChanged(int index);
    void ValidateEnteredValues(const QString& text = QString());

private:
    static QString KindText(int code);
    void PlaceOverActiveWindow();

    Ui_AddDialog ui;
    int selectedIndex;
    int sensorWidth;
    int sensorHeight;
    std::vector<int> offeredCodes;
};

#endif
