/*
 * Shows correction sets in two groups, read-only ones in presetWidget and writable ones in
 * userWidget, and turns clicks on them into signals. The records are put in through
 * GetCorrectionSetList(); SetCorrectionSets() then spreads them over the groups and selects the
 * active one. The names of the current, active and default set are the shared state: a group's
 * slot changes them first, UpdateButtons() then redraws both groups from them, and the signals go
 * out last. ShowCorrectionState() and SetDefaultCorrectionSet() overwrite that state from outside.
 */
#include "RightPanel.h"

#include "LabelElider.h"

#include "CorrectionListWidget.h"
#include "CorrectionSetData.h"
#include "Tarvello.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>

namespace {

// Both names are compared with record names in distributeRecords(), so they must match them
// exactly, case included.
const char* const FACTORY_SET_NAME = "Factory";
const char* const PRESET_SET_NAME = "Preset";

QString nameOf(const CorrectionSetData* record)
{
    return QString::fromStdString(record->getName());
}

// The callers use the result without a null check, so the group's default button has to be a
// QAbstractButton.
QAbstractButton* defaultButtonOf(const CorrectionListWidget* group)
{
    return qobject_cast<QAbstractButton*>(group->GetDefaultSetButton());
}

// An index that arrives by a signal addresses the group's own list; anything outside it is dropped.
CorrectionSetData* setAt(const CorrectionListWidget* group, int index)
{
    const QList<CorrectionSetData*> sets = group->GetCorrectionSets();
    return index >= 0 && index < sets.size() ? sets.at(index) : nullptr;
}

// The strip's light pictures would look the same when disabled; a faded copy tells the states apart.
void fadeWhenDisabled(QAbstractButton* button)
{
    const QPixmap normal = button->icon().pixmap(button->iconSize());
    QPixmap faded(normal.size());
    // A new QPixmap has undefined content, so it is cleared before the picture is drawn over it at
    // 30 % opacity.
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.3);
    painter.drawPixmap(0, 0, normal);
    // Painting has to end before the icon takes the pixmap.
    painter.end();
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(faded, QIcon::Disabled);
    button->setIcon(icon);
}

} // namespace

RightPanel::RightPanel(QWidget* parent, QTreeView* treeView)
    : QWidget(parent), currentSetName(QString::fromStdString(Tarvello::NoSetName)),
      activeSetName(ACTIVE_SET_NONE_TEXT), treeView(treeView)
{
    ui.setupUi(this);
    SetStrings();
    if (treeView)
    {
        // The layout reparents the view, so from here on it is deleted together with the panel's
        // widgets.
        ui.gridLayout_4->addWidget(treeView);
    }
    ui.labelPixelListCorrectionSet->setText(QString());
    ui.labelNumberOfDefects->setText(QString());
    for (QAbstractButton* button : {ui.restoreDefaultSetButton, ui.copyPixelListButton, ui.pastePixelListButton,
                                    ui.addPixelButton, ui.exportToFileButton, ui.clearListButton})
    {
        fadeWhenDisabled(button);
    }

    connect(ui.addPixelButton, SIGNAL(clicked()), this, SLOT(OnAddPixelButtonClick()));
    // Both groups share the same three slots and send only an index, so the slots need sender() to
    // know which group's list the index belongs to.
    for (CorrectionListWidget* group : {ui.presetWidget, ui.userWidget})
    {
        connect(group, SIGNAL(comboBoxClicked(int)), this, SLOT(OnComboBoxActivated(int)));
        connect(group, SIGNAL(dpcEnableClicked(int)), this, SLOT(OnDpcOnOffButtonClick(int)));
        connect(group, SIGNAL(defaultButtonClicked(int)), this, SLOT(OnDefaultSetButtonClick(int)));
    }
}

RightPanel::~RightPanel()
{
    // The panel owns the records. Whatever is added to the list must come from new and must not be
    // deleted elsewhere.
    qDeleteAll(correctionSetList);
}

// Hands out the list itself, not a copy. Records added to it appear in the groups only after
// SetCorrectionSets() has run.
QList<CorrectionSetData*>* RightPanel::GetCorrectionSetList()
{
    return &correctionSetList;
}

void RightPanel::SetCorrectionSets()
{
    // Filling starts from empty groups, so a repeated call never lists a record twice; only a record of these
    // sets can make one active.
    ui.presetWidget->Clear();
    ui.userWidget->Clear();
    activeSetName = ACTIVE_SET_NONE_TEXT;
    ui.activeSetValueLabel->setText(activeSetName);
    // The active name was reset just before, because distributeRecords() writes it only when it
    // meets a record that is on.
    CorrectionListWidget* activeGroup = distributeRecords();
    for (CorrectionListWidget* group : {ui.presetWidget, ui.userWidget})
    {
        if (group->GetCorrectionSets().isEmpty())
        {
            group->EnableButtons(false);
            group->GetDefaultSetButton()->setToolTip(tr("This Correction Set cannot be set to default"));
            group->GetDpcEnableButton()->setToolTip(tr("This Correction Set cannot be enabled"));
        }
        else
        {
            // This takes the first record's flag for now; with an active set further down the
            // list, selectActiveSet() moves the combo box to it afterwards.
            group->SetDpcEnableButton(group->GetCorrectionSets().first()->GetIfDpcOn());
        }
    }
    if (activeGroup)
    {
        // Comes last because it emits a combo box signal, and whoever reacts to it should find
        // both groups filled.
        selectActiveSet(activeGroup);
    }
}

void RightPanel::SetDefaultCorrectionSet(const std::string& name)
{
    defaultSetName = QString::fromStdString(name);
    if (name.empty())
    {
        // The camera names no default: none is shown, whatever was shown before.
        for (CorrectionListWidget* group : {ui.presetWidget, ui.userWidget})
        {
            defaultButtonOf(group)->setChecked(false);
            group->GetDefaultSetButton()->setEnabled(false);
            group->GetDefaultSetButton()->setToolTip(tr("This Correction Set cannot be set to default"));
        }
        ui.defaultSetValueLabel->setText(tr("Not available"));
        return;
    }
    // Qt ignores setChecked() on a button that is not checkable, so this has to precede
    // showDefaultInGroups().
    for (CorrectionListWidget* group : {ui.presetWidget, ui.userWidget})
    {
        defaultButtonOf(group)->setCheckable(true);
    }
    ui.defaultSetValueLabel->setText(defaultSetName);
    showDefaultInGroups();
}

void RightPanel::ResetCorrectionSetList()
{
    // Nothing of the previous camera may stay: no set, no active or default set, no state of its buttons.
    currentSetName = QString::fromStdString(Tarvello::NoSetName);
    activeSetName = ACTIVE_SET_NONE_TEXT;
    defaultSetName.clear();
    // The groups give out pointers to the records, so they are emptied before the records are
    // deleted.
    ui.presetWidget->Clear();
    ui.userWidget->Clear();
    qDeleteAll(correctionSetList);
    correctionSetList.clear();
    ui.activeSetValueLabel->setText(activeSetName);
    ui.defaultSetValueLabel->setText(tr("Not available"));
    ui.labelPixelListCorrectionSet->clear();
    ui.restoreDefaultSetButton->setEnabled(false);
    emit EnablePixelEditingSignal(true);
}

// Merges the source's metadata into the record of that name: entries with the same key are
// overwritten and the record's other entries stay. A source without metadata or an unknown name
// changes nothing.
void RightPanel::UpdateSetItemMetadata(const QString& name, const CorrectionSetData* source)
{
    if (!source || source->getMetadataSize() == 0)
    {
        return;
    }
    CorrectionSetData* record = findRecord(name.toStdString());
    if (!record)
    {
        return;
    }
    if (source->IsEmpty())
    {
        // An empty source wipes the record instead of merging, so no entry of its former content
        // survives.
        record->SetIsEmpty(true);
        record->clearAllMetadata();
    }
    else
    {
        // A copy first: the source may be the record itself.
        for (const auto& entry : source->getAllMetadata())
        {
            record->setMetadata(entry.first, entry.second);
        }
        record->SetIsEmpty(false);
    }
    // The group is told last, when the record already holds its new state.
    groupOf(record)->UpdateSet(record->getName());
}

// Returns a set name, not a row number; it is Tarvello::NoSetName until a set has been chosen.
QString RightPanel::GetCurrentRow()
{
    return currentSetName;
}

void RightPanel::SetCameraInfo(QString cameraName, std::vector<int>)
{
    LabelElider::Show(ui.cameraNameLabel, cameraName);
}

void RightPanel::SelectPreviousSet()
{
    // The panel stays on the set just chosen while the list keeps its entries: that is how an operator puts a
    // list into another set, and the upload names that set before it writes anything.
}

bool RightPanel::DeactivateCurrentDPC()
{
    // The main window has switched the camera's correction off itself; the panel only shows it.
    ShowCorrectionState(QStringList());
    return true;
}

QString RightPanel::GetActiveSetName() const
{
    return activeSetName;
}

// Works out which sets remain on and passes them on. With A and B on and A in the argument,
// stillOn holds only B, so A's flag is cleared and B becomes the active set if its group lists it.
void RightPanel::ShowCorrectionOff(const QStringList& switchedOffSets)
{
    QStringList stillOn;
    for (CorrectionSetData* record : correctionSetList)
    {
        if (record->GetIfDpcOn() && !switchedOffSets.contains(nameOf(record)))
            stillOn << nameOf(record);
    }
    ShowCorrectionState(stillOn);
}

void RightPanel::ShowCorrectionState(const QStringList& enabledSets)
{
    activeSetName = ACTIVE_SET_NONE_TEXT;
    for (CorrectionSetData* record : correctionSetList)
    {
        const bool on = enabledSets.contains(nameOf(record));
        // The flag is written for each record, even one its group does not list; such a record can
        // be on without becoming the active set. Names that match no record have no effect.
        record->SetIfDpcOn(on);
        // As when the sets are listed, the last shown set that is on is the active one.
        if (on && groupOf(record)->findSet(record->getName()))
        {
            activeSetName = nameOf(record);
        }
    }
    ui.activeSetValueLabel->setText(activeSetName);
    // The indicators are compared with activeSetName, so they are refreshed only after the loop
    // has settled it.
    showIndicators();
}

// Runs from the constructor and again on a language change, so a fixed text set here follows the
// language. Texts that hold a set name or a count are written elsewhere.
void RightPanel::SetStrings()
{
    ui.labelPixelList->setText(tr("Pixel list"));
    ui.labelCameraSets->setText(tr("Correction sets"));
    ui.uploadToCameraButton->setText(tr("Upload to camera"));
    ui.automaticDetectionButton->setText(tr("Automatic Detection"));
    ui.copyPixelListButton->setToolTip(
        tr("<b>Copy pixel list</b> <br/> <span style='color:gray;'>Copy the current pixel list</span>"));
    ui.pastePixelListButton->setToolTip(
        tr("<b>Paste pixel list</b> <br/> <span style='color:gray;'>Paste the copied pixel list</span>"));
    ui.addPixelButton->setToolTip(tr("<b>Add pixels</b> <br/> <span style='color:gray;'>Add pixels</span>"));
    ui.clearListButton->setToolTip(
        tr("<b>Clear list</b> <br/> <span style='color:gray;'>Delete all list items</span>"));
    ui.exportToFileButton->setToolTip(
        tr("<b>Export</b> <br/> <span style='color:gray;'>Export current pixel list to an .xml file</span>"));
    ui.uploadToCameraButton->setToolTip(
        tr("<b>Upload</b> <br/> <span style='color:gray;'>Upload current pixel list to the camera</span>"));
    ui.restoreDefaultSetButton->setToolTip(
        tr("<b>Restore default set</b> <br/> <span style='color:gray;'>Restore default set</span>"));
}

void RightPanel::OnNumberOfDefectsUpdated(int numberOfDefects)
{
    // The second argument is the plural ending: 1 gives "1 defect", while 0 and 2 give "0 defects"
    // and "2 defects".
    ui.labelNumberOfDefects->setText(
        tr("%1 defect%2").arg(QString::number(numberOfDefects), numberOfDefects == 1 ? QString() : QString("s")));
}

void RightPanel::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; calling tr() again then
    // fetches the texts in the new language.
    if (event->type() == QEvent::LanguageChange)
    {
        SetStrings();
        return;
    }
    QWidget::changeEvent(event);
}

void RightPanel::OnAddPixelButtonClick()
{
    emit SignalToAddPixels();
}

void RightPanel::OnDpcOnOffButtonClick(int index)
{
    const CorrectionSetData* record = senderSetAt(index);
    if (!record)
    {
        return;
    }
    // Has to be read before the next two lines, which clear the indicators of both groups, the
    // sender's included.
    const bool wasOn = qobject_cast<CorrectionListWidget*>(sender())->isDpcEnabled();
    ui.presetWidget->SetDpcEnableButton(false);
    ui.userWidget->SetDpcEnableButton(false);
    currentSetName = nameOf(record);
    // The click toggles: a set that was on leaves no active set, and one that was off replaces
    // whichever set was active. The records' own flags are not changed here; ShowCorrectionState()
    // does that.
    activeSetName = wasOn ? ACTIVE_SET_NONE_TEXT : currentSetName;
    ui.activeSetValueLabel->setText(activeSetName);
    UpdateButtons();
    emit ChangeDpcStateSignal(currentSetName);
}

void RightPanel::OnDefaultSetButtonClick(int index)
{
    const CorrectionSetData* record = senderSetAt(index);
    // An empty default name means that no default is available, so there is nothing to change.
    if (!record || defaultSetName.isEmpty())
    {
        return;
    }
    const QString name = nameOf(record);
    // Checked again before the names are compared, so a click on the set that is already the
    // default cannot leave its button unchecked.
    defaultButtonOf(qobject_cast<CorrectionListWidget*>(sender()))->setChecked(true);
    if (defaultSetName == name)
    {
        return;
    }
    defaultSetName = name;
    currentSetName = name;
    UpdateButtons();
    emit SetDefaultCorrectionSetSignal(name.toStdString());
}

// The index counts through the whole record list, not through one group as in the other slots. The
// current set stays as it is and no defects are requested.
void RightPanel::OnCorrectionSetItemClick(int index)
{
    if (index < 0 || index >= correctionSetList.size())
    {
        return;
    }
    CorrectionSetData* record = correctionSetList.at(index);
    showSelectedSet(record);
    emit EnablePixelEditingSignal(record->IsWritable());
}

void RightPanel::OnComboBoxActivated(int index)
{
    CorrectionSetData* record = senderSetAt(index);
    if (!record)
    {
        return;
    }
    showSelectedSet(record);
    // Set before UpdateButtons(), which finds the selected group and compares the active and
    // default sets by this name.
    currentSetName = nameOf(record);
    UpdateButtons();
    emit EnablePixelEditingSignal(record->IsWritable());
    // A set marked empty is announced with an empty name instead of its own.
    emit ReadDefectsSignal(record->IsEmpty() ? QString() : currentSetName);
}

// Adds the records to their groups and returns the group of the active set, or null when none is
// on. If several are on, the last one in list order wins, and its editing signal is also the last
// one sent.
CorrectionListWidget* RightPanel::distributeRecords()
{
    CorrectionListWidget* activeGroup = nullptr;
    for (CorrectionSetData* record : correctionSetList)
    {
        const std::string name = record->getName();
        // Only these two sets are left out when unavailable; any other unavailable set is still
        // listed.
        if (!record->IsAvailable() && (name == FACTORY_SET_NAME || name == PRESET_SET_NAME))
        {
            continue;
        }
        CorrectionListWidget* group = groupOf(record);
        group->Add(record);
        if (record->GetIfDpcOn())
        {
            activeSetName = nameOf(record);
            activeGroup = group;
            emit EnablePixelEditingSignal(record->IsWritable());
        }
    }
    return activeGroup;
}

// Selects the active set as the operator would, through the group's combo box.
void RightPanel::selectActiveSet(CorrectionListWidget* group)
{
    const QList<CorrectionSetData*> sets = group->GetCorrectionSets();
    int position = 0;
    // Stops at the match or at the last entry. With three sets and the active one second, position
    // goes from 0 to 1 and stops; without a match it would end at 2, and with an empty list it
    // stays 0.
    while (position + 1 < sets.size() && nameOf(sets.at(position)) != activeSetName)
    {
        ++position;
    }
    QComboBox* comboBox = group->GetComboBox();
    comboBox->setCurrentIndex(position);
    // Qt emits activated() only for a choice by the user, not for setCurrentIndex(), so it is
    // emitted by hand.
    emit comboBox->activated(position);
    ui.activeSetValueLabel->setText(activeSetName);
}

// Writability alone decides the group. It has to stay the same while a record is listed, or later
// lookups would search the other group.
CorrectionListWidget* RightPanel::groupOf(const CorrectionSetData* record) const
{
    return record->IsWritable() ? ui.userWidget : ui.presetWidget;
}

CorrectionListWidget* RightPanel::otherGroup(const CorrectionListWidget* group) const
{
    return group == ui.presetWidget ? ui.userWidget : ui.presetWidget;
}

// Works only inside a slot called by a group's signal. In a direct call sender() is null, the
// result is null, and the slots that use it return without doing anything.
CorrectionSetData* RightPanel::senderSetAt(int index) const
{
    const auto* group = qobject_cast<const CorrectionListWidget*>(sender());
    return group ? setAt(group, index) : nullptr;
}

// Returns the first match, so with duplicate names a later record is never reached.
CorrectionSetData* RightPanel::findRecord(const std::string& name) const
{
    for (CorrectionSetData* record : correctionSetList)
    {
        if (record->getName() == name)
        {
            return record;
        }
    }
    return nullptr;
}

// Changes only the label and the buttons, not currentSetName. Restoring follows the record's own
// flag, while the five buttons that need a writable set follow IsWritable().
void RightPanel::showSelectedSet(CorrectionSetData* record)
{
    const bool writable = record->IsWritable();
    ui.labelPixelListCorrectionSet->setText(nameOf(record));
    ui.restoreDefaultSetButton->setEnabled(record->GetIfRestoreDefSetAvailable());
    for (QPushButton* button : {ui.uploadToCameraButton, ui.pastePixelListButton, ui.addPixelButton,
                                ui.clearListButton, ui.automaticDetectionButton})
    {
        button->setEnabled(writable);
    }
}

// Redraws both groups from the three names, so it must run after they have changed. If the current
// set is a user set and the default is the Factory set shown in the other group, the user group's
// radio button is cleared and the preset group's is checked.
void RightPanel::UpdateButtons()
{
    // A name that the preset group does not know counts as a user set, even if neither group lists
    // it.
    CorrectionListWidget* selected = ui.presetWidget->findSet(currentSetName.toStdString()) ? ui.presetWidget
                                                                                            : ui.userWidget;
    selected->SetDpcEnableButton(currentSetName == activeSetName);
    defaultButtonOf(selected)->setChecked(currentSetName == defaultSetName);

    CorrectionListWidget* other = otherGroup(selected);
    // The other group keeps its own selection, so it is judged by the set it shows; with nothing
    // shown, both of its buttons are off.
    const CorrectionSetData* shown = other->GetCurrentSet();
    other->SetDpcEnableButton(shown && nameOf(shown) == activeSetName);
    defaultButtonOf(other)->setChecked(shown && nameOf(shown) == defaultSetName);
}

void RightPanel::showDefaultInGroups()
{
    // A group's radio button speaks of the set its combo box shows, as after every selection.
    for (CorrectionListWidget* group : {ui.presetWidget, ui.userWidget})
    {
        const CorrectionSetData* shown = group->GetCurrentSet();
        defaultButtonOf(group)->setChecked(shown && nameOf(shown) == defaultSetName);
    }
}

void RightPanel::showIndicators()
{
    // Each group's indicator speaks of the set its combo box shows.
    for (CorrectionListWidget* group : {ui.presetWidget, ui.userWidget})
    {
        const CorrectionSetData* shown = group->GetCurrentSet();
        group->SetDpcEnableButton(shown && nameOf(shown) == activeSetName);
    }
}
