/*
 * Keeps a combo box and a list of correction sets in step, so that one index addresses the same
 * set in both. Add appends to both and Clear empties both; the lookups use that shared index or
 * the set's name. Clicks leave as signals with the current index, and a click on the DPC button
 * does not switch the state itself: SetDpcEnableButton does. The sets are plain pointers that are
 * not deleted here, so they must live as long as they are listed.
 */
#include "CorrectionListWidget.h"

#include "ui_CorrectionListWidget.h"

#include "CorrectionSetData.h"
#include "Tarvello.h"

#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"

#include <QEvent>

#include <boost/format.hpp>

namespace {

const char* const DPC_ON_STYLE =
    "QPushButton{background:transparent;image: url(:/icons/resources/group-13-copy.png);"
    "background-repeat:no-repeat;background-position:center;border-style:solid;margin:0;}";
const char* const DPC_OFF_STYLE =
    "QPushButton{background:transparent;image: url(:/icons/resources/group-13.png);"
    "background-repeat:no-repeat;background-position:center;border-style:solid;margin:0;}";

} // namespace

CorrectionListWidget::CorrectionListWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui_CorrectionListWidget), dpcEnabled(false)
{
    ui->setupUi(this);
    SetStrings();
    connect(ui->comboBox, SIGNAL(activated(int)), this, SLOT(OnComboBoxActivated(int)));
    connect(ui->defaultSetButton, SIGNAL(clicked()), this, SLOT(OnDefaultSetButtonClicked()));
    connect(ui->dpcEnableButton, SIGNAL(clicked()), this, SLOT(OnDpcEnableButtonClicked()));
}

// Defined here because unique_ptr needs the complete Ui_CorrectionListWidget to delete it, and the
// header only declares that class.
CorrectionListWidget::~CorrectionListWidget() = default;

void CorrectionListWidget::Add(CorrectionSetData* set)
{
    // Taken before the insertion, the count is the new entry's position: 0 for the first set, 1
    // for the second.
    const int index = ui->comboBox->count();
    ui->comboBox->addItem(CreateSetDescription(index, set), QVariant(QString::fromStdString(set->getName())));
    correctionSets.append(set);
    // The first set decides, since a combo box selects its first entry when it goes from empty to
    // filled.
    EnableButtons(correctionSets.first()->IsAvailable());
}

QList<CorrectionSetData*> CorrectionListWidget::GetCorrectionSets() const
{
    return correctionSets;
}

CorrectionSetData* CorrectionListWidget::GetCurrentSet() const
{
    const int index = ui->comboBox->currentIndex();
    // An empty combo box reports index -1, which yields null here.
    return index >= 0 && index < correctionSets.size() ? correctionSets.at(index) : nullptr;
}

bool CorrectionListWidget::findSet(const std::string& name) const
{
    for (const CorrectionSetData* set : correctionSets)
    {
        if (set->getName() == name)
        {
            return true;
        }
    }
    return false;
}

// Rebuilds the entry's text from the set's present flags and metadata; an unknown name changes
// nothing.
void CorrectionListWidget::UpdateSet(const std::string& name)
{
    for (int index = 0; index < correctionSets.size(); ++index)
    {
        if (correctionSets.at(index)->getName() == name)
        {
            ui->comboBox->setItemText(index, CreateSetDescription(index, correctionSets.at(index)));
            return;
        }
    }
}

void CorrectionListWidget::Clear()
{
    ui->comboBox->clear();
    correctionSets.clear();
    // A group without sets speaks of none: no correction, no default, nothing to press, as the form starts.
    SetDpcEnableButton(false);
    ui->defaultSetButton->setChecked(false);
    // A checked button in an exclusive group ignores setChecked(false); making it uncheckable
    // drops the checked state in that case too.
    ui->defaultSetButton->setCheckable(false);
    EnableButtons(false);
}

void CorrectionListWidget::EnableButtons(bool enable)
{
    ui->defaultSetButton->setEnabled(enable);
    ui->dpcEnableButton->setEnabled(enable);
    if (enable)
    {
        SetStrings();
        return;
    }
    ui->defaultSetButton->setToolTip(tr("This Correction Set cannot be set to default"));
    ui->dpcEnableButton->setToolTip(tr("This Correction Set cannot be enabled"));
}

void CorrectionListWidget::SetDpcEnableButton(bool on)
{
    dpcEnabled = on;
    ui->dpcEnableButton->setStyleSheet(QString::fromLatin1(on ? DPC_ON_STYLE : DPC_OFF_STYLE));
}

bool CorrectionListWidget::isDpcEnabled() const
{
    return dpcEnabled;
}

QWidget* CorrectionListWidget::GetDefaultSetButton() const
{
    return ui->defaultSetButton;
}

QWidget* CorrectionListWidget::GetDpcEnableButton() const
{
    return ui->dpcEnableButton;
}

QComboBox* CorrectionListWidget::GetComboBox() const
{
    return ui->comboBox;
}

QString CorrectionListWidget::CreateSetDescription(int index, const CorrectionSetData* set) const
{
    namespace QP = QRV::DPC::QuorralPro;
    if (set->IsEmpty())
    {
        return tr("%1. %2").arg(QString::number(index), EMPTY_SET_NAME);
    }
    if (set->getMetadataSize() == 0)
    {
        return QString::fromStdString(set->getName());
    }
    const auto gain = set->getMetadata(QP::CORRECTION_SET_METADATA_GAIN);
    const auto exposure = set->getMetadata(QP::CORRECTION_SET_METADATA_EXPOSURE);
    const auto temperature = set->getMetadata(QP::CORRECTION_SET_METADATA_TEMPERATURE);
    // All three values are dereferenced below, so a single missing one gives an empty text
    // instead.
    if (!gain || !exposure || !temperature)
    {
        return QString();
    }
    // Temperature comes before exposure here. Index 2, gain 1.5, temperature 30 and exposure 500
    // give "2. Gain 1.5, 30.0", the degree sign and C, then "500", the micro sign and S.
    const std::string text = (boost::format("%d. Gain %.1f, %.1f%sC, %.0f%sS") % index % *gain % *temperature
                              % QP::DEGREESIGN % *exposure % QP::MICROSIGN)
                                 .str();
    return QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
}

void CorrectionListWidget::SetStrings()
{
    ui->defaultSetButton->setToolTip(
        tr("<b>Default correction set</b> <br/> <span style='color:gray;'>Set the default correction set</span>"));
    ui->dpcEnableButton->setToolTip(
        tr("<b>DPC On/Off</b> <br/> <span style='color:gray;'>Switch DPC on or off</span>"));
}

// The activated signal fires for the operator's choices, not for changes made by code, so Add and
// Clear set the buttons themselves.
void CorrectionListWidget::OnComboBoxActivated(int index)
{
    const bool known = index >= 0 && index < correctionSets.size();
    EnableButtons(known && correctionSets.at(index)->IsAvailable() && !correctionSets.at(index)->IsEmpty());
    // The buttons are settled first, so a directly connected receiver can still override them.
    emit comboBoxClicked(index);
}

void CorrectionListWidget::OnDefaultSetButtonClicked()
{
    emit defaultButtonClicked(ui->comboBox->currentIndex());
}

void CorrectionListWidget::OnDpcEnableButtonClicked()
{
    emit dpcEnableClicked(ui->comboBox->currentIndex());
}

void CorrectionListWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        SetStrings();
        return;
    }
    QWidget::changeEvent(event);
}
