#ifndef TARVELLO_DPCMARKER_H
#define TARVELLO_DPCMARKER_H

#include "ui_DpcMarker.h"

#include <QWidget>

// The grey "DPC Unsupported" pill on the right of a camera list row.
class DpcMarker : public QWidget
{
    Q_OBJECT

public:
    explicit DpcMarker(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetStrings();

    Ui_DpcMarker ui;
};

#endif
