#ifndef TARVELLO_AUTOMATICDETECTORLOADER_H
#define TARVELLO_AUTOMATICDETECTORLOADER_H

#include "ui_AutomaticDetectorLoader.h"

#include <QMovie>
#include <QWidget>

// Progress page of the automatic detection: the spinner while a frame is taken and analysed, then the
// result. The dialog drives its states through the form.
class AutomaticDetectorLoader : public QWidget
{
    Q_OBJECT

public:
    explicit AutomaticDetectorLoader(QWidget* parent = nullptr);

    Ui_DetectionLoader ui;
    QMovie movie;
};

#endif
