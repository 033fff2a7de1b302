#ifndef TARVELLO_LEFTPANEL_H
#define TARVELLO_LEFTPANEL_H

#include "ui_CamerasListPanel.h"

#include <QWidget>

class CustomListView;
class QEvent;

// The camera list panel: the caption, the camera list view and the "Refresh list" button. The
// main window reaches the buttons through the form.
class LeftPanel : public QWidget
{
    Q_OBJECT

public:
    LeftPanel(QWidget* parent, CustomListView* view);
    ~LeftPanel() override;

    void SetStrings();

    Ui_CamerasListPanel ui;

protected:
    void changeEvent(QEvent* event) override;
};

#endif
