#ifndef TARVELLO_CUSTOMLABELVIEW_H
#define TARVELLO_CUSTOMLABELVIEW_H

#include "DefectInfo.h"

#include <QLabel>
#include <QPen>
#include <QPixmap>
#include <QSize>
#include <QVector>

// The overview miniature: the whole image scaled into the label, a red frame around the part the image
// view shows and one mark per listed defect; dragging in it moves the image view.
class CustomLabelView : public QLabel
{
    Q_OBJECT

public:
    CustomLabelView(QWidget* parent, int width, int height);

public slots:
    // A miniature of the pixmap's size scaled into the label, when given, is shown instead of scaling it.
    void SetPixmap(const QPixmap& pix, const QImage& miniature = QImage());
    void ChangeRect(float x, float y, float w, float h);
    void UpdateScreenSizes(int width, int height);
    void UpdateScaleFactor();
    void SetLabelSizes(int w, int h);
    void UpdatePixelList(QVector<DefectInfo> pixelList);

signals:
    void SendNewRectPosition(int x, int y);
    void SendUpdateOverview();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Draw(const QPixmap& pix, const QImage& miniature = QImage());
    void DrawMarks(QImage& image);
    void DrawMarkLayer(QImage& layer) const;
    QPoint ShownImageOffset() const;

    float visibleRectX = 0;
    float visibleRectY = 0;
    float visibleRectWidth = 0;
    float visibleRectHeight = 0;
    int labelWidth = 0;
    int labelHeight = 0;
    double imageWidth = 0;
    double imageHeight = 0;
    double scaleX = 0;
    double scaleY = 0;
    bool dragging = false;
    QPen framePen;
    QPen cameraDefectPen;
    QPen newDefectPen;
    QVector<DefectInfo> pixelList;
    // The marks drawn over a transparent image, kept while the list and the scale stay the same: the marks
    // of a long list would otherwise be drawn again for every live frame. The list is kept with it, so its
    // data cannot be freed and another list take its place unnoticed.
    QImage markLayer;
    QVector<DefectInfo> markedList;
    double markedScaleX = 0;
    double markedScaleY = 0;
    // Size of the scaled image last shown; the label keeps it centred, so scale and mouse follow it.
    QSize shownSize;
    // The image that arrived while the miniature was hidden, drawn when it is shown.
    QPixmap pendingPixmap;
};

#endif
