#ifndef TARVELLO_ABOUTDIALOG_H
#define TARVELLO_ABOUTDIALOG_H

#include "ui_AboutDialog.h"

#include <QDialog>
#include <QString>

class QMouseEvent;

// The modal About box: the logo, the application version and the camera SDK version.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(QWidget* parent, QString applicationVersion, QString sdkVersion);
    ~AboutDialog() override;

    static void executeDialog(QString applicationVersion, QString sdkVersion);

    Ui_AboutDialog ui;

public slots:
    void OnExitButtonClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int pressX;
    int pressY;
};

#endif
