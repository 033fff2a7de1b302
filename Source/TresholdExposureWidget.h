#ifndef TARVELLO_TRESHOLDEXPOSUREWIDGET_H
#define TARVELLO_TRESHOLDEXPOSUREWIDGET_H

#include "ui_TresholdExposureWidget.h"

#include <QWidget>

static const int MAXIMUM_TOLERANT_EXPOSURE = 1000000;
static const float DEFECT_LIMIT_DEFAULT = 0.005f;

// The settings page of the automatic detection: threshold, exposure, gain and defect limit of a run.
// It never talks to the camera; the detection dialog reads the values when a run starts or ends.
class TresholdExposureWidget : public QWidget
{
    Q_OBJECT

public:
    TresholdExposureWidget(QWidget* parent, int bitDepth, int pixelCount);

    void SetExposureSliderValues(double min, double max, double current, int steps);
    void SetGainSliderValues(double min, double max, double current);
    double GetExposureValue() const;
    double GetGainValue() const;
    int GetDefectLimitValue() const;
    int GetMaxExposurePosition() const;

    Ui_TreshExpoWidget ui;

public slots:
    void OnExposureSliderReleased();
    void OnGainSliderReleased();
    void OnExposureTextChanged();
    void OnGainTextChanged();
    void OnTresholdSliderChange(int position);
    void OnTresholdTextChanged();
    void OnDefectLimitSliderReleased();

private:
    void ExposureWarningShow();
    void FillSwatch(int level);
    void OnDefectLimitTextChanged();
    void EnableExposure(bool enabled);
    bool CheckGainText();
    void ShowGainInUse();
    void TakeTypedValues();

    double logMinExposure;
    double logMaxExposure;
    double minExposure;
    double maxExposure;
    double exposure;
    double gain;
    double minGain;
    double maxGain;
    int minPosition;
    int maxPosition;
    int maxThreshold;
    bool exposureRangeValid;
};

#endif
