/*
 * Keeps sliders, text edits and combo boxes in step with the camera's values and reports the
 * user's changes by signal. Values from outside enter through SetSliders, SetUpdatedSliderValues
 * and the combo box setters, which block signals where showing a value would send it back. User
 * input enters through the slots, which clamp or convert it, update the partner widget and emit.
 * Most sliders count hundredths, while exposure maps its range onto the slider's own positions,
 * logarithmically where possible. The minimum and maximum labels are also data: typed values are
 * checked against their text.
 */
#include "CameraOptionPanel.h"

#include "Tarvello.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Matches the 8-bit Bayer names, and both users anchor it: "BayerRG8" fits, "BayerRG12" does not.
const QString BAYER_FORMAT_REG_EXP = "Bayer(GR|RG|BG|GB)8";

// The placeholder is the text colour of the disabled edit; OnControlStateChanged fills it in.
const QString STATE_EDIT_STYLE = "QLineEdit {\n\tborder: 1px solid rgb(89,89,89);\n\tborder-radius: 6px;\n"
                                 "\tbackground-color: rgb(37,38,39);\n\tcolor: #dbdbdb;\n\tpadding: 1px 0px 1px 3px;\n"
                                 "\tfont-size: 12px;\n}\nQLineEdit:disabled {\n\tcolor: %1;\n}";
const QString STABLE_STATE_COLOR = "#7d8185";
const QString UNSTABLE_STATE_COLOR = "#ffff00";

// Decimals shown in the edits and limit labels. They do not limit what is sent: a gain slider at
// 1234 sends 12.34 and shows 12.3.
const int GAMMA_DECIMALS = 2;
const int GAIN_DECIMALS = 1;
const int EXPOSURE_DECIMALS = 3;
const int BLACK_LEVEL_DECIMALS = 0;
const int SETPOINT_DECIMALS = 1;

// Sliders of gamma, gain, black level and set-point count hundredths. Rounded, not truncated, so
// that 0.29 lands on 29; values beyond int (or not numbers at all) never reach the cast.
int HundredthsPosition(double value)
{
    const double scaled = value * 100.0;
    // std::clamp hands a NaN through unchanged, so it needs its own test; infinities are caught by
    // the clamp.
    if (std::isnan(scaled))
        return 0;
    return static_cast<int>(std::lround(std::clamp(scaled, double(INT_MIN), double(INT_MAX))));
}

double ValueOfHundredths(int position)
{
    return position / 100.0;
}

} // namespace

CameraOptionPanel::CameraOptionPanel(QWidget* parent)
    : QWidget(parent)
{
    exposureSliderMin = 0;
    exposureSliderMax = 100;
    ui.setupUi(this);
    // Seeds the remembered texts with those of the form, so that a first entry that is no number
    // can already be undone.
    for (const QLineEdit* edit : {ui.currentGammaLabel, ui.currentGainLabel, ui.currentExposureLabel,
                                  ui.currentBlacklvlLabel, ui.editSetpointValue})
        shownValues.insert(edit, edit->text());
    // Both frames are enabled before SetStrings, which leaves out the texts of a disabled frame.
    InitTemperatureWidgets(true);
    InitNucWidgets(true);
    SetStrings();
    // Connected last, so that nothing done during the set-up reaches the handlers.
    MakeConnections();
}

// Apart from gamma, the sliders report on release, which a setValue from code does not trigger, so
// code can move them without sending. Gamma reports each change of value, whoever makes it, and
// therefore needs a signal blocker when it is only to be shown.
void CameraOptionPanel::MakeConnections()
{
    connect(ui.sliderExposure, SIGNAL(sliderReleased()), this, SLOT(OnExposureSliderReleased()));
    connect(ui.sliderGain, SIGNAL(sliderReleased()), this, SLOT(OnGainSliderReleased()));
    connect(ui.sliderGamma, SIGNAL(valueChanged(int)), this, SLOT(OnGammaSliderChange()));
    connect(ui.sliderBlacklvl, SIGNAL(sliderReleased()), this, SLOT(OnBlackLevelSliderReleased()));
    connect(ui.pixelFormatComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnPixelFormatChanged(int)));
    connect(ui.currentExposureLabel, SIGNAL(editingFinished()), this, SLOT(OnExposureTextChanged()));
    connect(ui.currentBlacklvlLabel, SIGNAL(editingFinished()), this, SLOT(OnBlacklvlTextChanged()));
    connect(ui.currentGainLabel, SIGNAL(editingFinished()), this, SLOT(OnGainTextChanged()));
    connect(ui.currentGammaLabel, SIGNAL(editingFinished()), this, SLOT(OnGammaTextChanged()));
    connect(ui.sliderSetpointValue, SIGNAL(sliderReleased()), this, SLOT(OnSetpointSliderReleased()));
    connect(ui.editSetpointValue, &QLineEdit::editingFinished, this, &CameraOptionPanel::OnSetpointValueEdited);
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    for (QComboBox* box : {ui.cmbControlMode, ui.cmbSetpointMode, ui.cmbSetpointSelector})
        connect(box, indexChanged, this, &CameraOptionPanel::OnComboboxItemSelected);
    // Uses clicked, which setChecked does not emit, so ReleaseSetpointButton does not come back
    // here.
    connect(ui.btnActivateSetpoint, &QCheckBox::clicked, this, &CameraOptionPanel::OnPressActivateSetpoint);
    connect(ui.cmbNucMode, indexChanged, this, &CameraOptionPanel::OnNucModeSelected);
}

// Gives the exposure slider's highest position as last read, which is not an exposure value.
int CameraOptionPanel::GetMaximumAutomaticExposure()
{
    return exposureSliderMax;
}

// Takes over range and value for one slider, with its edit and its two limit labels. An unknown
// slider code changes nothing.
void CameraOptionPanel::SetSliders(double min, double max, double value, int slider)
{
    QSlider* bar = nullptr;
    QLineEdit* edit = nullptr;
    QLabel* minLabel = nullptr;
    QLabel* maxLabel = nullptr;
    int decimals = 0;
    switch (slider) {
    case Tarvello::Gamma:
        bar = ui.sliderGamma, edit = ui.currentGammaLabel, decimals = GAMMA_DECIMALS;
        minLabel = ui.minGammaLabel, maxLabel = ui.maxGammaLabel;
        break;
    case Tarvello::Gain:
        bar = ui.sliderGain, edit = ui.currentGainLabel, decimals = GAIN_DECIMALS;
        minLabel = ui.minGainLabel, maxLabel = ui.maxGainLabel;
        break;
    case Tarvello::Exposure:
        bar = ui.sliderExposure, edit = ui.currentExposureLabel, decimals = EXPOSURE_DECIMALS;
        minLabel = ui.minExposureLabel, maxLabel = ui.maxExposureLabel;
        break;
    case Tarvello::BlackLevel:
        bar = ui.sliderBlacklvl, edit = ui.currentBlacklvlLabel, decimals = BLACK_LEVEL_DECIMALS;
        minLabel = ui.minBlacklvlLabel, maxLabel = ui.maxBlacklvlLabel;
        break;
    case Tarvello::SetPointValue:
        bar = ui.sliderSetpointValue, edit = ui.editSetpointValue, decimals = SETPOINT_DECIMALS;
        minLabel = ui.minSetpointValue, maxLabel = ui.maxSetpointValue;
        break;
    default:
        return;
    }

    if (slider == Tarvello::Exposure) {
        // The exposure slider keeps its own range of positions; only the mapping onto it changes.
        // Scale and limits must both be current before ExposurePosition uses them.
        UpdateExposureScale(min, max);
        ReadExposureSliderLimits();
        bar->setValue(ExposurePosition(value));
    } else {
        // Showing the camera's gamma must not write it back to the camera.
        const QSignalBlocker blocker(ui.sliderGamma);
        bar->setMinimum(HundredthsPosition(min));
        bar->setMaximum(HundredthsPosition(max));
        // Set after the limits, as the slider would otherwise cut the value to its old range.
        bar->setValue(HundredthsPosition(value));
    }
    // This also lifts a lock set by LockChosenSliders, so a slider that is to stay locked must be
    // locked again afterwards.
    bar->setEnabled(true);
    minLabel->setText(QString::number(min, 'f', decimals));
    maxLabel->setText(QString::number(max, 'f', decimals));
    ShowValue(edit, value, decimals);
}

// Chooses how positions map to exposure: 10 to 1000 is logarithmic, 0 to 1000 is linear, and an
// empty, reversed or non-finite range has no scale. The two scales that remain guarantee max >
// min, so the divisions in ExposurePosition never meet a zero range.
void CameraOptionPanel::UpdateExposureScale(double min, double max)
{
    exposureMin = min;
    exposureMax = max;
    if (std::isfinite(min) && std::isfinite(max) && min > 0.0 && max > min) {
        exposureScale = ExposureScale::Logarithmic;
        exposureLogMin = std::log(min);
        exposureLogMax = std::log(max);
    } else {
        // A logarithm needs a positive range; without one the slider spreads the range evenly.
        exposureScale = std::isfinite(min) && std::isfinite(max) && max > min ? ExposureScale::Linear
                                                                                : ExposureScale::None;
        exposureLogMin = 0.0;
        exposureLogMax = 0.0;
    }
}

void CameraOptionPanel::ReadExposureSliderLimits()
{
    exposureSliderMin = ui.sliderExposure->minimum();
    exposureSliderMax = ui.sliderExposure->maximum();
}

// Turns an exposure into the nearest slider position. With 10 to 1000 on positions 0 to 100, the
// value 100 lies halfway on the logarithmic scale and gives 50. Without a scale the fraction stays
// 0 and the result is the lowest position.
int CameraOptionPanel::ExposurePosition(double value) const
{
    const int span = exposureSliderMax - exposureSliderMin;
    double fraction = 0.0;
    if (exposureScale == ExposureScale::Logarithmic && value > 0.0)
        fraction = (std::log(value) - exposureLogMin) / (exposureLogMax - exposureLogMin);
    else if (exposureScale == ExposureScale::Linear)
        fraction = (value - exposureMin) / (exposureMax - exposureMin);
    // Written as a negation so that a NaN fraction ends here too. Values below the range go to the
    // lowest position, and those above it are cut to 1.0 in the next step.
    if (!(fraction > 0.0) || span <= 0)
        return exposureSliderMin;
    return exposureSliderMin + static_cast<int>(std::lround(std::min(fraction, 1.0) * span));
}

// Inverse of ExposurePosition: in the same example, position 50 gives 100 again. It does not test
// for a missing scale, so the caller has to do that first.
double CameraOptionPanel::ExposureValue(int position) const
{
    const int span = exposureSliderMax - exposureSliderMin;
    // A slider without a span has a single position, and dividing by the span would fail.
    if (span <= 0)
        return exposureMin;
    const double fraction = double(position - exposureSliderMin) / span;
    if (exposureScale == ExposureScale::Logarithmic)
        return std::exp(exposureLogMin + fraction * (exposureLogMax - exposureLogMin));
    return exposureMin + fraction * (exposureMax - exposureMin);
}

void CameraOptionPanel::ShowValue(QLineEdit* edit, double value, int decimals)
{
    ShowText(edit, QString::number(value, 'f', decimals));
}

// Also remembers the text as the last valid one, which is what a rejected entry is set back to.
// Text put into an edit by a plain setText is not remembered until ReadClampedValue accepts it.
void CameraOptionPanel::ShowText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    shownValues.insert(edit, text);
}

// Runs for a drag as well as for a setValue from OnGammaTextChanged, which relies on it to send.
void CameraOptionPanel::OnGammaSliderChange()
{
    const double value = ValueOfHundredths(ui.sliderGamma->value());
    ShowValue(ui.currentGammaLabel, value, GAMMA_DECIMALS);
    emit SendChangedSliderValue(value, Tarvello::Gamma);
}

void CameraOptionPanel::OnGainSliderReleased()
{
    const double value = ValueOfHundredths(ui.sliderGain->value());
    ShowValue(ui.currentGainLabel, value, GAIN_DECIMALS);
    emit SendChangedSliderValue(value, Tarvello::Gain);
}

void CameraOptionPanel::OnBlackLevelSliderReleased()
{
    const double value = ValueOfHundredths(ui.sliderBlacklvl->value());
    ShowValue(ui.currentBlacklvlLabel, value, BLACK_LEVEL_DECIMALS);
    emit SendChangedSliderValue(value, Tarvello::BlackLevel);
}

// Also called by OnSetpointValueEdited and SetUpdatedSliderValues after they move the slider; it
// works from the slider's position alone.
void CameraOptionPanel::OnSetpointSliderReleased()
{
    const double value = ValueOfHundredths(ui.sliderSetpointValue->value());
    ShowValue(ui.editSetpointValue, value, SETPOINT_DECIMALS);
    emit SendChangedSliderValue(value, Tarvello::SetPointValue);
}

void CameraOptionPanel::OnExposureSliderReleased()
{
    ReadExposureSliderLimits();
    // Without an exposure range no position stands for a value the camera could take.
    if (exposureScale == ExposureScale::None)
        return;
    const double value = ExposureValue(ui.sliderExposure->value());
    ShowValue(ui.currentExposureLabel, value, EXPOSURE_DECIMALS);
    emit SendChangedSliderValue(value, Tarvello::Exposure);
}

// Reads a typed number and limits it to the range in the two labels. With 1.0 and 24.0, "30" gives
// 24 and the edit shows "24.0", while "5.55" is kept as typed. False means that there is nothing
// to send.
bool CameraOptionPanel::ReadClampedValue(QLineEdit* edit, const QLabel* minLabel, const QLabel* maxLabel,
                                         double& value)
{
    const QString text = edit->text();
    if (text.isNull())
        return false;
    bool isNumber = false;
    value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        ShowText(edit, shownValues.value(edit));
        return false;
    }
    const double min = minLabel->text().toDouble();
    const double max = maxLabel->text().toDouble();
    // Equality is included, so a typed "24" takes on the label's spelling "24.0".
    if (min >= value) {
        value = min;
        ShowText(edit, minLabel->text());
    } else if (max <= value) {
        value = max;
        ShowText(edit, maxLabel->text());
    } else {
        // The accepted text becomes the one that a later invalid entry falls back to.
        shownValues.insert(edit, text);
    }
    return true;
}

void CameraOptionPanel::OnGammaTextChanged()
{
    double value = 0.0;
    if (!ReadClampedValue(ui.currentGammaLabel, ui.minGammaLabel, ui.maxGammaLabel, value))
        return;
    const int before = ui.sliderGamma->value();
    // Moving the slider is what sends the value, through OnGammaSliderChange; an emit here would
    // send it twice.
    ui.sliderGamma->setValue(HundredthsPosition(value));
    // An unchanged position sends nothing; the edit still shows the value the camera keeps.
    if (ui.sliderGamma->value() == before)
        ShowValue(ui.currentGammaLabel, ValueOfHundredths(before), GAMMA_DECIMALS);
}

void CameraOptionPanel::OnGainTextChanged()
{
    double value = 0.0;
    if (!ReadClampedValue(ui.currentGainLabel, ui.minGainLabel, ui.maxGainLabel, value))
        return;
    // Sends the number as typed, not the slider's rounded one: 12.345 goes out in full although
    // the slider can only stand at a whole hundredth.
    emit SendChangedSliderValue(value, Tarvello::Gain);
    ui.sliderGain->setValue(HundredthsPosition(value));
}

void CameraOptionPanel::OnExposureTextChanged()
{
    double value = 0.0;
    if (!ReadClampedValue(ui.currentExposureLabel, ui.minExposureLabel, ui.maxExposureLabel, value))
        return;
    // Sent directly because neighbouring slider positions can lie far apart. This also works
    // without a scale, where the slider stays where it is.
    emit SendChangedSliderValue(value, Tarvello::Exposure);
    if (exposureScale != ExposureScale::None)
        ui.sliderExposure->setValue(ExposurePosition(value));
}

void CameraOptionPanel::OnBlacklvlTextChanged()
{
    double value = 0.0;
    if (!ReadClampedValue(ui.currentBlacklvlLabel, ui.minBlacklvlLabel, ui.maxBlacklvlLabel, value))
        return;
    emit SendChangedSliderValue(value, Tarvello::BlackLevel);
    ui.sliderBlacklvl->setValue(HundredthsPosition(value));
}

// Unlike the other edits, this one leaves the limiting to the slider. With a maximum of 20.0, a
// typed 25 asks for position 2500, the slider stops at 2000, and 20.0 is shown and sent. An empty
// edit is left alone.
void CameraOptionPanel::OnSetpointValueEdited()
{
    const QString text = ui.editSetpointValue->text();
    if (text.isEmpty())
        return;
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        ShowText(ui.editSetpointValue, shownValues.value(ui.editSetpointValue));
        return;
    }
    ui.sliderSetpointValue->setValue(HundredthsPosition(value));
    OnSetpointSliderReleased();
}

// Reuses the release handlers to refresh the edits while the panel's own signals are blocked; the
// child widgets' signals are not. Gamma and black level have no case here and are ignored.
void CameraOptionPanel::SetUpdatedSliderValues(double value, int slider)
{
    // A polled value is shown only: the handlers' sends are swallowed here.
    const QSignalBlocker blocker(this);
    switch (slider) {
    case Tarvello::Exposure:
        // Rebuilds the scale from the stored range, since a poll brings a value but no limits.
        UpdateExposureScale(exposureMin, exposureMax);
        ReadExposureSliderLimits();
        ui.sliderExposure->setValue(ExposurePosition(value));
        // The edit then shows the value of the chosen position: on 10 to 1000 with positions 0 to
        // 100, a polled 101 lands on 50 and reads 100.000.
        OnExposureSliderReleased();
        break;
    case Tarvello::SetPointValue:
        ui.sliderSetpointValue->setValue(HundredthsPosition(value));
        OnSetpointSliderReleased();
        break;
    case Tarvello::Gain:
        ui.sliderGain->setValue(HundredthsPosition(value));
        OnGainSliderReleased();
        break;
    default:
        break;
    }
}

// Locks the slider alone; the edit next to it stays as it is. The set-point slider has no case and
// cannot be locked here.
void CameraOptionPanel::LockChosenSliders(int type, bool locked)
{
    QSlider* slider = nullptr;
    switch (type) {
    case Tarvello::Gamma:
        slider = ui.sliderGamma;
        break;
    case Tarvello::Gain:
        slider = ui.sliderGain;
        break;
    case Tarvello::Exposure:
        slider = ui.sliderExposure;
        break;
    case Tarvello::BlackLevel:
        slider = ui.sliderBlacklvl;
        break;
    default:
        return;
    }
    slider->setEnabled(!locked);
}

void CameraOptionPanel::SetPixelFormats(QStringList list, QString currentValue)
{
    // Filling an empty box selects its first entry, which would otherwise be sent to the camera as
    // a new format.
    const QSignalBlocker blocker(ui.pixelFormatComboBox);
    // Called by hand because the blocked box does not reach OnPixelFormatChanged. The blocker
    // covers the box and not the panel, so SetDebayeringtoDefault still gets out.
    CheckFormatToDebayering(currentValue);
    ui.pixelFormatComboBox->clear();
    ui.pixelFormatComboBox->addItems(list);
    for (int i = 0; i < ui.pixelFormatComboBox->count(); ++i) {
        // The comparison is exact; when nothing matches, the box stays on its first entry.
        if (ui.pixelFormatComboBox->itemText(i) == currentValue)
            ui.pixelFormatComboBox->setCurrentIndex(i);
    }
}

void CameraOptionPanel::OnPixelFormatChanged(int index)
{
    // The index is -1 when the box has no current entry, so there is no format to send.
    if (index == -1)
        return;
    const QString format = ui.pixelFormatComboBox->itemText(index);
    CheckFormatToDebayering(format);
    emit SendNewPixelFormat(format);
}

// Allows debayering for 8-bit Bayer formats alone; for any other format it also asks for the
// default setting, so that debayering does not stay on behind a disabled control.
void CameraOptionPanel::CheckFormatToDebayering(QString format)
{
    if (CheckBayerFormat(format)) {
        ui.debayeringOnOff->setEnabled(true);
    } else {
        ui.debayeringOnOff->setEnabled(false);
        emit SetDebayeringtoDefault();
    }
}

bool CameraOptionPanel::CheckBayerFormat(QString format)
{
    // Static, so the pattern is compiled once. Case matters here, unlike in findPixelFormat.
    static const QRegularExpression bayer8(QRegularExpression::anchoredPattern(BAYER_FORMAT_REG_EXP));
    return bayer8.match(format).hasMatch();
}

bool CameraOptionPanel::BayerFormatAvailable()
{
    return findPixelFormat(BAYER_FORMAT_REG_EXP) != -1;
}

// Returns the index of the first entry that the pattern matches as a whole, ignoring case, or -1
// when none fits or the pattern is invalid.
int CameraOptionPanel::findPixelFormat(QString formatRegExp)
{
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(formatRegExp),
                                     QRegularExpression::CaseInsensitiveOption);
    if (!pattern.isValid())
        return -1;
    for (int i = 0; i < ui.pixelFormatComboBox->count(); ++i) {
        if (pattern.match(ui.pixelFormatComboBox->itemText(i)).hasMatch())
            return i;
    }
    return -1;
}

// An empty list keeps the present entries and an empty current item keeps the selection, so a
// caller can update either one alone.
void CameraOptionPanel::SetUpdatedComboboxValues(const QStringList& items, const QString& currentItem, int combobox)
{
    QComboBox* box = nullptr;
    switch (combobox) {
    case Tarvello::TemperatureControlMode:
        box = ui.cmbControlMode;
        break;
    case Tarvello::SetPointMode:
        box = ui.cmbSetpointMode;
        break;
    case Tarvello::SetPointSelector:
        box = ui.cmbSetpointSelector;
        break;
    default:
        return;
    }
    // Without this, clearing and refilling would run OnComboboxItemSelected and send entries that
    // nobody chose.
    const QSignalBlocker blocker(box);
    if (!items.isEmpty()) {
        box->clear();
        box->addItems(items);
    }
    if (!currentItem.isEmpty())
        box->setCurrentText(currentItem);
}

// Follows the same rules for empty arguments as SetUpdatedComboboxValues.
void CameraOptionPanel::SetNucModeValues(const QStringList& items, const QString& currentItem)
{
    const QSignalBlocker blocker(ui.cmbNucMode);
    if (!items.isEmpty()) {
        ui.cmbNucMode->clear();
        ui.cmbNucMode->addItems(items);
    }
    if (!currentItem.isEmpty())
        ui.cmbNucMode->setCurrentText(currentItem);
}

// One slot serves three boxes and tells them apart by sender(), so it has to be reached through a
// signal; called directly it finds no box and sends nothing. The text is sent, not the index.
void CameraOptionPanel::OnComboboxItemSelected(int)
{
    QComboBox* box = qobject_cast<QComboBox*>(sender());
    int code = -1;
    if (box == ui.cmbControlMode)
        code = Tarvello::TemperatureControlMode;
    else if (box == ui.cmbSetpointMode)
        code = Tarvello::SetPointMode;
    else if (box == ui.cmbSetpointSelector)
        code = Tarvello::SetPointSelector;
    if (box && code >= 0)
        emit SendChangedComboboxValue(box->currentText(), code);
}

void CameraOptionPanel::OnNucModeSelected(int)
{
    if (QComboBox* box = qobject_cast<QComboBox*>(sender()))
        emit SendNucModeValue(box->currentText());
}

void CameraOptionPanel::SetNucDescription(const QString& description)
{
    ui.lblDatasetActiveDescr->setText(description);
}

// The enabled flag is more than appearance, as SetStrings reads it to decide whether this frame's
// texts are set.
void CameraOptionPanel::InitTemperatureWidgets(bool active)
{
    ui.frameTemperatureControl->setEnabled(active);
    ui.frameTemperatureControl->setVisible(active);
}

void CameraOptionPanel::InitNucWidgets(bool active)
{
    ui.frameNucControl->setEnabled(active);
    ui.frameNucControl->setVisible(active);
}

void CameraOptionPanel::OnControlStateChanged(const QString& value)
{
    ui.editControlState->setText(value);
    // The comparison is exact: "Stable" gives grey, and any other text, including "stable" or an
    // empty one, gives yellow.
    ui.editControlState->setStyleSheet(
        STATE_EDIT_STYLE.arg(value == "Stable" ? STABLE_STATE_COLOR : UNSTABLE_STATE_COLOR));
}

void CameraOptionPanel::OnActiveSetpointChanged(const QString& value)
{
    ui.editActiveSetpoint->setText(value);
}

// Only switching the button on sends a request. It then stays pressed until it is clicked again or
// ReleaseSetpointButton resets it.
void CameraOptionPanel::OnPressActivateSetpoint()
{
    if (ui.btnActivateSetpoint->isChecked())
        emit SendActivateSetpoint();
}

void CameraOptionPanel::ReleaseSetpointButton()
{
    ui.btnActivateSetpoint->setChecked(false);
}

// Enters the values as if the operator had typed them, so they are limited to the labels' range
// and sent by the same handlers.
void CameraOptionPanel::SetValuesFromAutomatic(double exposure, double gain)
{
    // Automatic mode is switched off before the value is sent. click is used instead of setChecked
    // because it also triggers whatever is connected to clicked.
    ui.offAutoExposure->click();
    ui.currentExposureLabel->setText(QString::number(exposure, 'f', EXPOSURE_DECIMALS));
    OnExposureTextChanged();
    ui.offAutoGain->click();
    ui.currentGainLabel->setText(QString::number(gain, 'f', GAIN_DECIMALS));
    OnGainTextChanged();
}

// Sets the panel's texts again in the current language; it runs at construction and on each
// language change.
void CameraOptionPanel::SetStrings()
{
    ui.labelOptions->setText(tr("Settings"));
    ui.labelPixelFormat->setText(tr("Pixel format"));
    ui.labelExposure->setText(tr("Exposure"));
    ui.labelGamma->setText(tr("Gamma"));
    ui.labelBlacklevel->setText(tr("BlackLevel"));
    ui.labelGain->setText(tr("Gain"));
    ui.restoreDefaultButton->setToolTip(tr("<b>Reset</b> <br/> <span style='color:gray;'>Reset to default</span>"));
    ui.continuousAutoExposure->setToolTip(tr("Continuous"));
    ui.continuousAutoGain->setToolTip(tr("Continuous"));
    ui.offAutoExposure->setToolTip(tr("Off"));
    ui.offAutoGain->setToolTip(tr("Off"));
    ui.onceAutoExposure->setToolTip(tr("Once"));
    ui.onceAutoGain->setToolTip(tr("Once"));

    if (ui.frameTemperatureControl->isEnabled()) {
        ui.labelTemperature->setText(tr("Sensor Temperature Control:"));
        ui.lblControlMode->setText(tr("Control mode"));
        ui.lblControlState->setText(tr("Control state"));
        ui.lblSetpointMode->setText(tr("Setpoint mode"));
        ui.lblActiveSetpoint->setText(tr("Active setpoint"));
        ui.lblSetpointSelector->setText(tr("Temperature setpoint"));
        ui.lblActivateSetpoint->setText(tr("Activate"));
        ui.btnActivateSetpoint->setToolTip(tr("Activate selected setpoint"));
    }
    if (ui.frameNucControl->isEnabled()) {
        ui.lblDatasetActive->setText(tr("Dataset active"));
        ui.lblNucMode->setText(tr("NUC Mode"));
        ui.cmbNucMode->setToolTip(tr("Select NUC mode"));
    }
}

void CameraOptionPanel::changeEvent(QEvent* event)
{
    // The language event is handled here alone; other events go on to the base class.
    if (event->type() == QEvent::LanguageChange)
        SetStrings();
    else
        QWidget::changeEvent(event);
}
