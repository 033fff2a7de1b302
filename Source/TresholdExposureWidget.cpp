#include "TresholdExposureWidget.h"

#include "Tarvello.h"

#include <QColor>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Past 30 bits 2^n - 1 no longer fits an int; no camera format comes near that.
int MaxThresholdOf(int bitDepth)
{
    // A depth of 8 gives 255 and 12 gives 4095; zero or a negative depth gives 0.
    return static_cast<int>(std::pow(2.0, std::clamp(bitDepth, 0, 30)) - 1.0);
}

// Text that is no finite number counts as 0 ("nan" and "inf" parse as numbers otherwise).
double NumberOf(const QString& text)
{
    const double value = text.toDouble();
    return std::isfinite(value) ? value : 0.0;
}

// A typed number, or none for text that is no finite number.
bool ReadNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

TresholdExposureWidget::TresholdExposureWidget(QWidget* parent, int bitDepth, int pixelCount)
    : QWidget(parent)
    , logMinExposure(0)
    , logMaxExposure(0)
    , minExposure(0)
    , maxExposure(0)
    , exposure(0)
    , gain(0)
    , minGain(0)
    , maxGain(0)
    , minPosition(0)
    , maxPosition(0)
    , maxThreshold(MaxThresholdOf(bitDepth))
    , exposureRangeValid(false)
{
    ui.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);

    connect(ui.sliderExposure, SIGNAL(sliderReleased()), this, SLOT(OnExposureSliderReleased()));
    connect(ui.currentExposureLabel, SIGNAL(editingFinished()), this, SLOT(OnExposureTextChanged()));
    connect(ui.sliderGain, SIGNAL(sliderReleased()), this, SLOT(OnGainSliderReleased()));
    connect(ui.currentGainLabel, SIGNAL(editingFinished()), this, SLOT(OnGainTextChanged()));
    // Text that is no gain is refused as it is typed, so that Start never runs with a gain the field does not show.
    connect(ui.currentGainLabel, &QLineEdit::textChanged, this, &TresholdExposureWidget::CheckGainText);
    // Leaving the page drops a refused text: the field shows again the gain a run takes.
    connect(ui.backButton, &QPushButton::clicked, this, &TresholdExposureWidget::ShowGainInUse);
    // Start can be pressed while a field still holds the focus, before it has finished its editing; the run takes
    // what the fields show. The press comes before the click that starts the run.
    connect(ui.startDetectionButton, &QPushButton::pressed, this, &TresholdExposureWidget::TakeTypedValues);
    connect(ui.sliderTreshold, SIGNAL(valueChanged(int)), this, SLOT(OnTresholdSliderChange(int)));
    connect(ui.currentTresholdLabel, SIGNAL(editingFinished()), this, SLOT(OnTresholdTextChanged()));
    connect(ui.sliderDefectLimit, SIGNAL(sliderReleased()), this, SLOT(OnDefectLimitSliderReleased()));
    // The limit applied is always the slider's value, so its edit follows every change of it and a
    // typed limit moves the slider.
    connect(ui.sliderDefectLimit, SIGNAL(valueChanged(int)), this, SLOT(OnDefectLimitSliderReleased()));
    connect(ui.defectLimitLabel, &QLineEdit::editingFinished, this, &TresholdExposureWidget::OnDefectLimitTextChanged);

    FillSwatch(ui.sliderTreshold->minimum());

    ui.maxTresholdLabel->setText(QString::number(maxThreshold));
    ui.sliderTreshold->setMaximum(maxThreshold);
    ui.sliderTreshold->setValue(Tarvello::tresholdDefault);

    const int count = std::max(pixelCount, 0);
    ui.maxDefectLimitLabel->setText(QString::number(count));
    ui.sliderDefectLimit->setRange(0, count);
    const int limit = static_cast<int>(DEFECT_LIMIT_DEFAULT * static_cast<float>(count));
    ui.sliderDefectLimit->setValue(limit);
    ui.defectLimitLabel->setText(QString::number(limit));

    ui.exposureWarningLabel->hide();
    ui.gainInvalidLabel->hide();
}

void TresholdExposureWidget::SetExposureSliderValues(double min, double max, double current, int steps)
{
    minExposure = min;
    maxExposure = max;
    ui.minExposureLabel->setText(QString::number(min, 'f', 3));
    ui.maxExposureLabel->setText(QString::number(max, 'f', 3));
    // With a valid range, OnExposureTextChanged reads this text back at the end, so the exposure
    // becomes the six-digit value shown: 12345.678 turns into 12345.7.
    ui.currentExposureLabel->setText(QString::number(current, 'g', 6));

    // A logarithmic scale needs a positive minimum below the maximum and at least one step; without
    // them the control is switched off and the run keeps the camera's current exposure.
    exposureRangeValid = min > 0 && max > min && steps > 0 && std::isfinite(max);
    EnableExposure(exposureRangeValid);
    if (!exposureRangeValid) {
        logMinExposure = 0;
        logMaxExposure = 0;
        minPosition = 0;
        maxPosition = 0;
        // Taken over unrounded; as both exposure handlers return early now, it stands until the
        // next call of this method.
        exposure = current;
        ExposureWarningShow();
        return;
    }

    logMinExposure = std::log(min);
    logMaxExposure = std::log(max);
    ui.sliderExposure->setRange(0, steps);
    minPosition = 0;
    maxPosition = steps;
    OnExposureTextChanged();
}

void TresholdExposureWidget::SetGainSliderValues(double min, double max, double current)
{
    gain = current;
    minGain = min;
    maxGain = max;
    ui.sliderGain->setMinimum(static_cast<int>(100 * min));
    ui.sliderGain->setMaximum(static_cast<int>(100 * max));
    ui.sliderGain->setValue(static_cast<int>(100 * current));
    ui.minGainLabel->setText(QString::number(min, 'f', 1));
    ui.maxGainLabel->setText(QString::number(max, 'f', 1));
    ui.currentGainLabel->setText(QString::number(current, 'f', 1));
}

double TresholdExposureWidget::GetExposureValue() const
{
    // Text still being typed does not count; the handlers update this value when editing finishes
    // or the slider is released.
    return exposure;
}

double TresholdExposureWidget::GetGainValue() const
{
    return gain;
}

int TresholdExposureWidget::GetDefectLimitValue() const
{
    return ui.sliderDefectLimit->value();
}

int TresholdExposureWidget::GetMaxExposurePosition() const
{
    return ui.sliderExposure->maximum();
}

void TresholdExposureWidget::OnExposureSliderReleased()
{
    if (!exposureRangeValid) {
        return;
    }
    const int position = ui.sliderExposure->value();
    // Interpolates between the logarithms, so equal slider distances multiply the exposure by
    // equal factors: from 10 to 100000 in 100 steps, position 50 gives 1000. The divisor is the
    // step count, which the flag guarantees to be above 0.
    exposure = std::exp(logMinExposure
        + (position - minPosition) * (logMaxExposure - logMinExposure) / (maxPosition - minPosition));
    ui.currentExposureLabel->setText(QString::number(exposure, 'f', 3));
    ExposureWarningShow();
}

void TresholdExposureWidget::OnExposureTextChanged()
{
    if (!exposureRangeValid) {
        return;
    }
    double value = NumberOf(ui.currentExposureLabel->text());
    // The limits come from the labels, so typing exactly the minimum or maximum shown is accepted
    // as that limit despite its rounding.
    const double shownMin = ui.minExposureLabel->text().toDouble();
    const double shownMax = ui.maxExposureLabel->text().toDouble();
    if (shownMin >= value) {
        value = shownMin;
        ui.currentExposureLabel->setText(ui.minExposureLabel->text());
    } else if (value >= shownMax) {
        value = shownMax;
        ui.currentExposureLabel->setText(ui.maxExposureLabel->text());
    }
    exposure = value;
    const double perStep = (logMaxExposure - logMinExposure) / (maxPosition - minPosition);
    // The shown minimum is rounded to 3 decimals and may lie a hair below the real one.
    const double position = std::max(0.0, minPosition + (std::log(value) - logMinExposure) / perStep);
    // Inverse of the slider formula, rounded down to a whole step: from 10 to 100000 in 100 steps,
    // 500 lands on position 42 while the exposure stays 500. The upper bound is needed because the
    // shown maximum may be rounded above the real one.
    ui.sliderExposure->setValue(static_cast<int>(std::min(position, static_cast<double>(maxPosition))));
    ExposureWarningShow();
}

void TresholdExposureWidget::ExposureWarningShow()
{
    if (exposure > static_cast<double>(MAXIMUM_TOLERANT_EXPOSURE)) {
        // Dividing by 1,000,000 gives seconds, and four such exposures are reckoned: 2,500,000
        // announces 10 seconds. Exactly 1,000,000 still shows no warning.
        const int seconds = static_cast<int>(exposure / 1000000.0 * 4.0);
        ui.exposureWarningLabel->setText(tr("Warning, too high exposure! Detection will take ca. %1 seconds").arg(seconds));
        ui.exposureWarningLabel->show();
    } else {
        ui.exposureWarningLabel->setText(QString());
        ui.exposureWarningLabel->hide();
    }
}

void TresholdExposureWidget::OnGainSliderReleased()
{
    gain = ui.sliderGain->value() / 100.0;
    ui.currentGainLabel->setText(QString::number(gain, 'f', 1));
}

void TresholdExposureWidget::OnGainTextChanged()
{
    double value = 0.0;
    if (!ReadNumber(ui.currentGainLabel->text(), value)) {
        return;
    }
    // The camera takes no gain beyond its range; the field shows the one it will get. A camera that gave no
    // range (both limits equal) is not held to one.
    if (maxGain > minGain && (value < minGain || value > maxGain)) {
        value = std::clamp(value, minGain, maxGain);
        ui.currentGainLabel->setText(QString::number(value, 'g', 6));
    }
    ui.sliderGain->setValue(static_cast<int>(std::clamp(100 * value, -2147483648.0, 2147483647.0)));
    gain = value;
}

bool TresholdExposureWidget::CheckGainText()
{
    double value = 0.0;
    const bool valid = ReadNumber(ui.currentGainLabel->text(), value);
    ui.gainInvalidLabel->setText(valid ? QString() : tr("Gain must be a number."));
    ui.gainInvalidLabel->setVisible(!valid);
    ui.startDetectionButton->setEnabled(valid);
    return valid;
}

void TresholdExposureWidget::TakeTypedValues()
{
    if (ui.currentTresholdLabel->isModified()) {
        OnTresholdTextChanged();
    }
    if (ui.currentExposureLabel->isModified()) {
        OnExposureTextChanged();
    }
    if (ui.currentGainLabel->isModified()) {
        OnGainTextChanged();
    }
    if (ui.defectLimitLabel->isModified()) {
        OnDefectLimitTextChanged();
    }
}

void TresholdExposureWidget::ShowGainInUse()
{
    if (!CheckGainText()) {
        ui.currentGainLabel->setText(QString::number(gain, 'g', 6));
    }
}

void TresholdExposureWidget::OnTresholdSliderChange(int position)
{
    ui.currentTresholdLabel->setText(QString::number(position));
    FillSwatch(position);
}

void TresholdExposureWidget::OnTresholdTextChanged()
{
    // Text that is no integer reads as 0 and then passes through the same limits as a number.
    int value = ui.currentTresholdLabel->text().toInt();
    if (value <= ui.minTresholdLabel->text().toInt()) {
        value = ui.minTresholdLabel->text().toInt();
        ui.currentTresholdLabel->setText(ui.minTresholdLabel->text());
    } else if (value >= ui.maxTresholdLabel->text().toInt()) {
        value = ui.maxTresholdLabel->text().toInt();
        ui.currentTresholdLabel->setText(ui.maxTresholdLabel->text());
    }
    // A changed value comes back through OnTresholdSliderChange, which repaints the swatch.
    ui.sliderTreshold->setValue(value);
}

void TresholdExposureWidget::OnDefectLimitSliderReleased()
{
    ui.defectLimitLabel->setText(QString::number(ui.sliderDefectLimit->value()));
}

void TresholdExposureWidget::OnDefectLimitTextChanged()
{
    bool isNumber = false;
    // Read as 64 bits so that a number too large for int, such as 5000000000, ends at the slider's
    // maximum instead of being rejected.
    const qlonglong typed = ui.defectLimitLabel->text().toLongLong(&isNumber);
    if (isNumber) {
        ui.sliderDefectLimit->setValue(static_cast<int>(
            std::clamp<qlonglong>(typed, ui.sliderDefectLimit->minimum(), ui.sliderDefectLimit->maximum())));
    }
    // Needed even after setValue, which emits nothing if the slider stays put: it restores the old
    // limit after unreadable text, or the maximum after a larger number typed while already there.
    OnDefectLimitSliderReleased();
}

// Above 8 bits the level is scaled into the 8-bit range of a colour, so the swatch still shows it.
void TresholdExposureWidget::FillSwatch(int level)
{
    QColor colour;
    if (maxThreshold <= 255) {
        colour = QColor(level, level, level, maxThreshold);
    } else {
        // At 12 bits, level 2048 becomes 2048 * 255 / 4095 = 127. The product is formed in 64 bits
        // because it would overflow an int at high bit depths.
        const int grey = static_cast<int>(static_cast<qlonglong>(std::clamp(level, 0, maxThreshold)) * 255 / maxThreshold);
        colour = QColor(grey, grey, grey, 255);
    }
    QPixmap swatch(ui.tresholdLabel->size());
    swatch.fill(colour);
    ui.tresholdLabel->setPixmap(swatch);
}

void TresholdExposureWidget::EnableExposure(bool enabled)
{
    ui.sliderExposure->setEnabled(enabled);
    ui.currentExposureLabel->setEnabled(enabled);
}
