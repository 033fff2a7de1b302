#ifndef TARVELLO_LOADERDIALOG_H
#define TARVELLO_LOADERDIALOG_H

#include "ui_LoaderDialog.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QLabel;

// The progress window of the main window's blocking workflows: the planned steps, each with a
// pending or done icon, and a ring with the share of finished steps.
class LoaderDialog : public QDialog
{
    Q_OBJECT

public:
    LoaderDialog(QWidget* parent, QString title);
    ~LoaderDialog() override;

    void PushBackToList(QString text);
    void DisplayNextStepInformation();
    void ClearInfoList();

    // What the ring shows after the step with index `step` of `count` finished: the percentage
    // (at most 100) and the arc in sixteenths of a degree.
    static int Percentage(int step, int count);
    static int SpanAngle(int step, int count);

private:
    void DrawRing(int step, int count);
    void MarkDone(int step);

    Ui_LoaderDialog ui;
    QVector<QLabel*> stepLabels;
    int currentStep;
};

#endif
