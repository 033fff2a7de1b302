#ifndef TARVELLO_AUTOMATICDETECTORDIALOG_H
#define TARVELLO_AUTOMATICDETECTORDIALOG_H

#include "TemporaryDefectInfo.h"

#include "ui_AutomaticDetectorDialog.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>

#include <vector>

class AutomaticDetectionThread;
class AutomaticDetectorLoader;
class AutomaticDetectorStarter;
class QHBoxLayout;
class QSizeGrip;
class QThread;
class TreeModel;
class TresholdExposureWidget;

// Leads the operator through one automatic detection: the starter page, the settings page, and the
// progress page with the result, which replaces the defect list when the operator continues. The
// dialog never talks to the camera: it asks for exposure and gain by SendExposureGain and receives
// the frame taken with them through SetImage. Each analysed frame gets its own worker and thread.
class AutomaticDetectorDialog : public QDialog
{
    Q_OBJECT

public:
    AutomaticDetectorDialog(QWidget* parent, TreeModel* model, const QString& pixelFormat, int width, int height,
        const std::vector<int>& supportedCodes);
    ~AutomaticDetectorDialog() override;

    // Rich text: callers escape camera names and other outside text (QString::toHtmlEscaped).
    void SetWarningText(const QString& text);
    void SetExposureRange(double min, double max, double current, int steps);
    void SetGainRange(double min, double max, double current);
    static void executeDialog(AutomaticDetectorDialog* dialog);
    void SetImage(QImage frame);

    // The bit depth that a pixel format name stands for: its first run of digits, 8 without one.
    static int BitDepthOf(const QString& pixelFormat);

signals:
    void SendExposureGain(double exposure, double gain);
    void CloseDialog();
    // Around taking a result into the list, which takes seconds for a large one.
    void AddingStarted(int count);
    void AddingFinished();

public slots:
    void OnDetectionFinished();
    void OnStopDetectClick();
    void OnConfigureClick();
    void OnConfigStartClick();
    void OnStartClick();
    void OnConfigureBackClick();
    void OnContinueDetection();
    void OnCloseDetection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class LoaderState
    {
        Run,
        Offer,
        Refused,
        Added
    };

    void StartRun(int runThreshold);
    void StopWorker();
    void EndThread();
    void SetLoaderState(LoaderState state);
    void UpdateList(const QList<TemporaryDefectInfo>& result);
    void PlaceSizeGrip();

    Ui_AutomaticDetectorDialog ui;
    int dragStartX;
    int dragStartY;
    int width;
    int height;
    TreeModel* model;
    int threshold;
    QSizeGrip* sizeGrip;
    QHBoxLayout* gripLayout;
    QImage image;
    std::vector<int> supportedCodes;
    QList<TemporaryDefectInfo> defects;
    QThread* thread;
    AutomaticDetectionThread* worker;
    QMutex mutex;
    AutomaticDetectorLoader* loader;
    AutomaticDetectorStarter* starter;
    TresholdExposureWidget* settings;
    bool cancelled;
    // True from a start until the frame arrives or the run is stopped: only then is a frame taken.
    bool waitingForFrame;
    // Numbers the runs, so that a finish queued by a worker that was stopped since is dropped.
    unsigned runNumber;
};

#endif
