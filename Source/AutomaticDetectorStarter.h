#ifndef TARVELLO_AUTOMATICDETECTORSTARTER_H
#define TARVELLO_AUTOMATICDETECTORSTARTER_H

#include "ui_AutomaticDetectorStarter.h"

#include <QWidget>

// First page of the automatic detection: asks to cover the camera and shows the caller's warnings.
class AutomaticDetectorStarter : public QWidget
{
    Q_OBJECT

public:
    explicit AutomaticDetectorStarter(QWidget* parent = nullptr);

    Ui_AutomaticDetectorStarter ui;
};

#endif
