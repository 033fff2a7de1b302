#ifndef TARVELLO_OVERVIEWPANEL_H
#define TARVELLO_OVERVIEWPANEL_H

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSize>

class CustomLabelView;
class QGridLayout;

// The framed panel around the overview miniature: anchored to its parent's bottom-right corner, resized by
// dragging its border, and kept at the image's aspect ratio.
class OverviewPanel : public QFrame
{
    Q_OBJECT

public:
    OverviewPanel(QWidget* parent, CustomLabelView* view);

    void SetMaximumSizes(int width, int height);
    void SetMinimumSizes(int width, int height);
    void SetImageRatio(int width, int height);
    void SetAdditionalWidth(int width);
    QPoint GetMaximumSizes() const;
    void ControlOverviewSizes();
    // The image area of the parent, which the panel never leaves; an empty area bounds nothing.
    void SetImageArea(const QRect& area);
    // Puts the panel against the image area's bottom-right corner at the given size, shrunk with the image's
    // ratio where the area is smaller; false when it would have to be smaller than its smallest size.
    bool PlaceInImageArea(const QSize& size);
    // The size last asked for, by PlaceInImageArea or by the operator's resize; the area may show it smaller.
    QSize GetChosenSize() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ResizeHorizontally(int x);
    void ResizeVertically(int y);
    QSize FitIntoImageArea(const QSize& size) const;
    void AnchorToBottomRight();

    QGridLayout* gridLayout = nullptr; // named apart from QWidget::layout(), which it would hide
    int pressX = 0;
    int pressY = 0;
    int panelWidth = 0;
    int panelHeight = 0;
    int panelX = 0;
    int panelY = 0;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    int pressGeometryX = 0;
    int pressGeometryY = 0;
    int pressGeometryWidth = 0;
    int pressGeometryHeight = 0;
    int additionalWidth = 0;
    double imageRatio = 0;
    QRect imageArea;
    QSize chosenSize;
};

#endif
