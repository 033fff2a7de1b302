#ifndef TARVELLO_CORRECTIONLISTWIDGET_H
#define TARVELLO_CORRECTIONLISTWIDGET_H

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class Ui_CorrectionListWidget;
class CorrectionSetData;
class QComboBox;

// One group of correction sets of the correction-set panel: a combo box with one entry per set, the
// default-set radio button and the DPC on/off button. It reports the operator's choices as signals
// carrying the combo box's current index; the panel decides what they mean.
class CorrectionListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CorrectionListWidget(QWidget* parent = nullptr);
    ~CorrectionListWidget() override;

    void Add(CorrectionSetData* set);
    QList<CorrectionSetData*> GetCorrectionSets() const;
    CorrectionSetData* GetCurrentSet() const;
    bool findSet(const std::string& name) const;
    void UpdateSet(const std::string& name);
    void Clear();
    void EnableButtons(bool enable);
    void SetDpcEnableButton(bool on);
    bool isDpcEnabled() const;
    QWidget* GetDefaultSetButton() const;
    QWidget* GetDpcEnableButton() const;
    QComboBox* GetComboBox() const;
    QString CreateSetDescription(int index, const CorrectionSetData* set) const;
    void SetStrings();

signals:
    void comboBoxClicked(int index);
    void defaultButtonClicked(int index);
    void dpcEnableClicked(int index);

public slots:
    void OnComboBoxActivated(int index);
    void OnDefaultSetButtonClicked();
    void OnDpcEnableButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_CorrectionListWidget> ui;
    QList<CorrectionSetData*> correctionSets;
    bool dpcEnabled;
};

#endif
