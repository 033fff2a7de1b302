#ifndef TARVELLO_CUSTOMLISTVIEW_H
#define TARVELLO_CUSTOMLISTVIEW_H

#include <QListView>

class CamerasList;

// The camera list: owns its model, puts the "DPC Unsupported" badge on rows of cameras without DPC and
// tells which camera the operator clicked. A picked row is never shown selected.
class CustomListView : public QListView
{
    Q_OBJECT

public:
    explicit CustomListView(QWidget* parent = nullptr);
    ~CustomListView() override;

    CamerasList* GetCamerasList();

signals:
    void SendCurrentIndex(int row, QString id);

public slots:
    void SetDpcReadyMarks(const QModelIndex& index);
    void DeleteDpcReadyMark(const QModelIndex& index);
    void ClearMarkersVector();

protected:
    void mousePressEvent(QMouseEvent* event) override;

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void updateEditorGeometries() override;

private:
    CamerasList* camerasList;
    bool insertingRows = false;
};

#endif
