#ifndef TARVELLO_BOTTOMPANEL_H
#define TARVELLO_BOTTOMPANEL_H

#include "ui_BottomPanel.h"

#include <QWidget>

class QEvent;

// The floating tool bar over the image: overlay, play/pause, zoom and overview. It paints no
// background; the main window reaches its buttons through the form.
class BottomPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BottomPanel(QWidget* parent);
    ~BottomPanel() override;

    void SetStrings();

    Ui_BottomPanel ui;

protected:
    void changeEvent(QEvent* event) override;
};

#endif
