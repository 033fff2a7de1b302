#ifndef TARVELLO_FILEUPLOADDIALOG_H
#define TARVELLO_FILEUPLOADDIALOG_H

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <boost/optional.hpp>

#include <map>
#include <memory>
#include <string>

class Ui_FileUploadDialog;
class CorrectionSetData;

// Asks for the gain, exposure and temperature under which a pixel list is stored into a correction set,
// writes them into the target record at once, and names another set whose metadata would be duplicated.
class FileUploadDialog : public QDialog
{
    Q_OBJECT

public:
    FileUploadDialog(CorrectionSetData* targetSet, QList<CorrectionSetData*>* allSets, QWidget* parent = nullptr);
    ~FileUploadDialog() override;

    QString getResultSetName() const;

    struct Range
    {
        double minimum;
        double maximum;
    };
    // The camera's own ranges of the three values; none where the camera cannot tell one. A value outside
    // keeps "Overwrite" disabled, with the reason shown.
    void SetCameraRanges(boost::optional<Range> gain, boost::optional<Range> exposure,
                         boost::optional<Range> temperature);

public slots:
    void OnMetadataChange();

private slots:
    void restoreTargetRecord();
    void onTargetDestroyed();
    void onOverwriteClick();
    // Shows why the fields as they are now cannot be stored; true when they can.
    bool checkFields();

private:
    QString invalidReason() const;

    QList<CorrectionSetData*>* allSets;
    QString resultSetName;
    QString warningTemplate;
    bool noEqualSet;
    // The panel deletes its records when the camera goes away, possibly while this dialog is open.
    QPointer<CorrectionSetData> targetSet;
    std::unique_ptr<Ui_FileUploadDialog> ui;
    std::map<std::string, double> originalMetadata;
    bool originalEmpty;
    boost::optional<Range> gainRange;
    boost::optional<Range> exposureRange;
    boost::optional<Range> temperatureRange;
};

#endif
