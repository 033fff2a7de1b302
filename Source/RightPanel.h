#ifndef TARVELLO_RIGHTPANEL_H
#define TARVELLO_RIGHTPANEL_H

#include "ui_RightPanel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class CorrectionListWidget;
class CorrectionSetData;
class QTreeView;

// The right-hand panel: the open camera's correction sets in a preset and a user group, the active and
// default set, and the pixel-list buttons around the defect tree view. It owns the correction-set
// records and tells the main window by signals what the operator asked for; it never talks to a camera.
class RightPanel : public QWidget
{
    Q_OBJECT

public:
    RightPanel(QWidget* parent, QTreeView* treeView);
    ~RightPanel() override;

    QList<CorrectionSetData*>* GetCorrectionSetList();
    void SetCorrectionSets();
    void SetDefaultCorrectionSet(const std::string& name);
    void ResetCorrectionSetList();
    void UpdateSetItemMetadata(const QString& name, const CorrectionSetData* source);
    QString GetCurrentRow();
    void SetCameraInfo(QString cameraName, std::vector<int> supportedDefectCodes);
    void SelectPreviousSet();
    bool DeactivateCurrentDPC();
    // The name of the set the panel shows as active, or "None".
    QString GetActiveSetName() const;
    // Shows the sets on which the camera reports correction on (records, active label, indicators).
    void ShowCorrectionState(const QStringList& enabledSets);
    // Shows the named sets off and leaves the others as they are shown.
    void ShowCorrectionOff(const QStringList& switchedOffSets);
    void SetStrings();

    // The main window reaches the pixel-list and set buttons through the form by object name.
    Ui_RightPanel ui;

public slots:
    void OnNumberOfDefectsUpdated(int numberOfDefects);

signals:
    void SignalToAddPixels();
    void ReadDefectsSignal(QString name);
    void ChangeDpcStateSignal(QString name);
    void EnablePixelEditingSignal(bool value);
    void SetDefaultCorrectionSetSignal(const std::string& name);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnAddPixelButtonClick();
    void OnDpcOnOffButtonClick(int index);
    void OnDefaultSetButtonClick(int index);
    void OnCorrectionSetItemClick(int index);
    void OnComboBoxActivated(int index);

private:
    void showIndicators();

    CorrectionListWidget* distributeRecords();
    void selectActiveSet(CorrectionListWidget* group);
    CorrectionListWidget* groupOf(const CorrectionSetData* record) const;
    CorrectionListWidget* otherGroup(const CorrectionListWidget* group) const;
    CorrectionSetData* senderSetAt(int index) const;
    CorrectionSetData* findRecord(const std::string& name) const;
    void showSelectedSet(CorrectionSetData* record);
    void UpdateButtons();
    void showDefaultInGroups();

    QString currentSetName;
    QString defaultSetName;
    QString activeSetName;
    QList<CorrectionSetData*> correctionSetList;
    QTreeView* treeView;
};

#endif
