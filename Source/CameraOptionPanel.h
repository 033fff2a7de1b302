#ifndef TARVELLO_CAMERAOPTIONPANEL_H
#define TARVELLO_CAMERAOPTIONPANEL_H

#include "ui_CameraOptionsPanel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QEvent;
class QLineEdit;

// The camera settings side panel: shows the camera's ranges and values on integer sliders and
// value edits and turns the operator's actions into requests for the camera controller.
class CameraOptionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CameraOptionPanel(QWidget* parent = nullptr);

    // The exposure slider's maximum position; the automatic detection scales its search by it.
    int GetMaximumAutomaticExposure();
    void SetValuesFromAutomatic(double exposure, double gain);
    void SetStrings();
    void changeEvent(QEvent* event) override;

    Ui_CameraOptionsPanel ui;

signals:
    void SendChangedComboboxValue(QString value, int combobox);
    void SendChangedSliderValue(double value, int slider);
    void SendNewPixelFormat(QString format);
    void SetDebayeringtoDefault();
    void SendActivateSetpoint();
    void SendNucModeValue(QString mode);

public slots:
    void SetSliders(double min, double max, double value, int slider);
    void SetPixelFormats(QStringList list, QString currentValue);
    void LockChosenSliders(int type, bool locked);
    void SetUpdatedSliderValues(double value, int slider);
    bool CheckBayerFormat(QString format);
    bool BayerFormatAvailable();
    int findPixelFormat(QString formatRegExp);
    void OnControlStateChanged(const QString& value);
    void OnActiveSetpointChanged(const QString& value);
    void SetUpdatedComboboxValues(const QStringList& items, const QString& currentItem, int combobox);
    void SetNucModeValues(const QStringList& items, const QString& currentItem);
    void SetNucDescription(const QString& description);
    void InitTemperatureWidgets(bool active);
    void InitNucWidgets(bool active);
    void ReleaseSetpointButton();

private slots:
    void OnExposureSliderReleased();
    void OnGammaSliderChange();
    void OnGainSliderReleased();
    void OnBlackLevelSliderReleased();
    void OnPixelFormatChanged(int index);
    void OnBlacklvlTextChanged();
    void OnExposureTextChanged();
    void OnGainTextChanged();
    void OnGammaTextChanged();
    void OnSetpointSliderReleased();
    void OnSetpointValueEdited();
    void OnComboboxItemSelected(int index);
    void CheckFormatToDebayering(QString format);
    void OnPressActivateSetpoint();
    void OnNucModeSelected(int index);

private:
    void MakeConnections();
    void UpdateExposureScale(double min, double max);
    void ReadExposureSliderLimits();
    int ExposurePosition(double value) const;
    double ExposureValue(int position) const;
    void ShowValue(QLineEdit* edit, double value, int decimals);
    void ShowText(QLineEdit* edit, const QString& text);
    bool ReadClampedValue(QLineEdit* edit, const QLabel* minLabel, const QLabel* maxLabel, double& value);

    // How exposure values map onto the slider: logarithmic over a positive range, evenly over a
    // range that reaches zero, not at all before the first range arrives.
    enum class ExposureScale { None, Logarithmic, Linear };

    double exposureLogMin = 0.0;
    double exposureLogMax = 0.0;
    double exposureMin = 0.0;
    double exposureMax = 0.0;
    int exposureSliderMin = 0;
    int exposureSliderMax = 100;
    ExposureScale exposureScale = ExposureScale::None;
    // The last text each value edit showed, put back when the operator types no number.
    QHash<const QLineEdit*, QString> shownValues;
};

#endif
