#include "ShadowMargin.h"

#include "DesktopCompositing.h"

#include <QColor>
#include <QGraphicsEffect>
#include <QLayout>
#include <QWidget>

namespace {

// The content keeps its size and place on screen: the window shrinks by the margin around its centre.
void DropMargin(QWidget* window, QLayout* margin)
{
    const QMargins around = margin->contentsMargins();
    margin->setContentsMargins(0, 0, 0, 0);
    const QSize trimmed(around.left() + around.right(), around.top() + around.bottom());
    window->setMinimumSize((window->minimumSize() - trimmed).expandedTo(QSize(0, 0)));
    window->resize(window->size() - trimmed);
}

// A shadow outside the window's edge would only be cut off.
void DropShadows(QLayout* margin)
{
    for (int i = 0; i < margin->count(); ++i) {
        QWidget* content = margin->itemAt(i)->widget();
        if (content && content->graphicsEffect())
            content->graphicsEffect()->setEnabled(false);
    }
}

}

void Tarvello::SetUpShadowMargin(QWidget* window, QLayout* margin, const QColor& fill)
{
    if (DesktopCompositing::IsRunning()) {
        window->setAttribute(Qt::WA_TranslucentBackground);
        return;
    }
    DropMargin(window, margin);
    DropShadows(margin);
    window->setStyleSheet(window->styleSheet()
                          + QStringLiteral("#%1 { background-color: %2; }").arg(window->objectName(), fill.name()));
}
