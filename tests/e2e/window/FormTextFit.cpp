/*
 * Measures the text that labels, buttons, line edits and combo boxes draw, and reports what a
 * reader could not see whole. TextOf turns a widget into a ShownText in the widget's own
 * coordinates. ClippedTexts then tests its room, the edges of the widgets around it and the
 * widgets stacked above it, in that order, and stops at the first finding for that text. InTop
 * brings rectangles into the top widget's coordinates, so that widgets with different parents can
 * be compared. Geometry is read as it stands, so the layout must have settled before the call.
 */
#include "FormTextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>
#include <optional>

namespace FormTextFit {

namespace {

// A text as its widget draws it, in the widget's own coordinates.
struct ShownText
{
    QWidget* widget;
    QString text;
    // For a button with an icon this counts the icon and a gap too, so it can be wider than the
    // text alone.
    QSize needed;  // what the text takes
    QRect room;    // where the widget draws it; the text must fit inside
    QRect drawn;   // where the text lands (aligned in its room, possibly larger than it)
};

// Keeps the first 50 characters and writes a line break as a backslash and an n, so that each
// finding stays short and on one line.
QString Describe(const ShownText& shown)
{
    QString text = shown.text.left(50);
    text.replace('\n', "\\n");
    return QString("%1 %2 \"%3\"").arg(shown.widget->metaObject()->className(), shown.widget->objectName(), text);
}

// Fills in the missing half of an alignment: left without a horizontal flag, centred without a
// vertical one. The size is kept even when it exceeds the room, so a text 120 wide, centred in a
// room 100 wide, sticks out by 10 on each side, and the later tests see that overhang.
QRect Aligned(const QWidget* widget, Qt::Alignment alignment, const QSize& size, const QRect& room)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask ? alignment : alignment | Qt::AlignLeft;
    const Qt::Alignment both = horizontal & Qt::AlignVertical_Mask ? horizontal : horizontal | Qt::AlignVCenter;
    return QStyle::alignedRect(widget->layoutDirection(), QStyle::visualAlignment(widget->layoutDirection(), both),
                               size, room);
}

// A label that shows a pixmap or a movie counts as having no text.
std::optional<ShownText> LabelText(QLabel* label)
{
    const bool picture = !label->pixmap(Qt::ReturnByValue).isNull() || label->movie();
    if (label->text().isEmpty() || picture)
        return std::nullopt;
    // The label's own size rules measure rich and wrapped text exactly as it draws them.
    const QMargins margins = label->contentsMargins();
    // The size hints below include these margins while room leaves them out, so they are taken off
    // before the two are compared. Contents margins of 4 left and right and a margin of 2 give 4 +
    // 4 + 2 * 2 = 12.
    const int extraWidth = margins.left() + margins.right() + 2 * label->margin();
    const int extraHeight = margins.top() + margins.bottom() + 2 * label->margin();
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    QSize needed = label->minimumSizeHint() - QSize(extraWidth, extraHeight);
    // The height of wrapped text is the one it takes at the label's present width. Its width fails
    // only when the minimum hint exceeds the room: a room of 200, a preferred width of 350 and a
    // minimum of 90 give max(90, min(200, 350)) = 200, which fits.
    if (label->wordWrap())
        needed = QSize(std::max(needed.width(), std::min(room.width(), label->sizeHint().width() - extraWidth)),
                       label->heightForWidth(label->width()) - extraHeight);
    return ShownText{label, label->text(), needed, room, Aligned(label, label->alignment(), needed, room)};
}

std::optional<ShownText> ButtonText(QAbstractButton* button)
{
    if (button->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QFontMetrics metrics = button->fontMetrics();
    // With this flag the ampersand that marks a shortcut key takes no width, and line breaks in
    // the text add height.
    QSize needed = metrics.size(Qt::TextShowMnemonic, button->text());
    // An icon adds to the width only: one 16 wide beside a text 60 wide needs 80. Its height is
    // not tested.
    if (!button->icon().isNull())
        needed.rwidth() += button->iconSize().width() + 4;
    QStyle* style = button->style();
    QRect room;
    if (qobject_cast<QCheckBox*>(button))
    {
        // An indicator as wide as the box pushes the text out on purpose: the box shows only its pictures.
        if (style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).right() >= button->width() - 1)
            return std::nullopt;
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        return ShownText{button, button->text(), needed, room, Aligned(button, Qt::AlignLeft, needed, room)};
    }
    room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // Text that spills into the padding above or below is still drawn whole; only the sides are strict.
    room.setTop(std::min(room.top(), 0));
    // The room now spans at least the full height of the button: contents from 6 to 23 in a button
    // 30 high become 0 to 29. Text taller than that is still reported.
    room.setBottom(std::max(room.bottom(), button->height() - 1));
    return ShownText{button, button->text(), needed, room, Aligned(button, Qt::AlignCenter, needed, room)};
}

// Measures displayText, so a field with masked input is judged by the characters it shows. An
// empty field is skipped, and its placeholder with it.
std::optional<ShownText> LineEditText(QLineEdit* edit)
{
    if (edit->displayText().isEmpty())
        return std::nullopt;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // A field without a frame gets a line width of 0, which leaves the style more room for the
    // text.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    const QMargins text = edit->textMargins();
    // The line edit keeps two pixels on each side and one for the cursor; wider text scrolls out of sight.
    const QRect room = edit->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                           .adjusted(text.left() + 2, text.top(), -text.right() - 2, -text.bottom());
    const QFontMetrics metrics = edit->fontMetrics();
    const QSize needed(metrics.horizontalAdvance(edit->displayText()) + 1, metrics.height());
    QRect drawn = Aligned(edit, edit->alignment(), needed, room);
    // Text lower than the room is centred in it, and text higher than the room starts at its top,
    // so 16 in a room of 20 moves down by 2.
    drawn.moveTop(room.top() + std::max(0, (room.height() - needed.height()) / 2));
    // The width stays strict, but the height gets slack: a room from 3 to 20 in an edit 24 high
    // becomes 0 to 44. The drawn rectangle keeps its real place, which the tests against edges and
    // covers need.
    return ShownText{edit, edit->displayText(), needed, room.adjusted(0, -room.top(), 0, edit->height()), drawn};
}

// Judges the current entry only; longer entries in the list are not measured. As with a line edit,
// the returned room has extra height, so the width decides.
std::optional<ShownText> ComboText(QComboBox* combo)
{
    if (combo->currentText().isEmpty())
        return std::nullopt;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    option.subControls = QStyle::SC_All;
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QRect room = field.adjusted(1, 0, -1, 0);
    const QFontMetrics metrics = combo->fontMetrics();
    const QSize needed(metrics.horizontalAdvance(combo->currentText()), metrics.height());
    return ShownText{combo, combo->currentText(), needed, room.adjusted(0, -room.top(), 0, combo->height()),
                     Aligned(combo, Qt::AlignLeft, needed, room)};
}

// None of these four classes derives from another, so the order of the casts is free. Other widget
// types have no text here and matter only as an edge, a scroll area or a cover.
std::optional<ShownText> TextOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return LabelText(label);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return ButtonText(button);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return LineEditText(edit);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return ComboText(combo);
    return std::nullopt;
}

// isVisible also needs the window itself to be shown, so a form that was never shown yields no
// texts and therefore no findings.
bool Shown(QWidget* widget, QWidget* top)
{
    return widget == top ? widget->isVisible() : widget->isVisibleTo(top) && widget->isVisible();
}

// mapTo requires top to be the widget itself or one of its ancestors.
QRect InTop(QWidget* widget, const QRect& rect, QWidget* top)
{
    return QRect(widget->mapTo(top, rect.topLeft()), rect.size());
}

bool IsScrollViewport(QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The first widget around the text whose edge cuts it; a scrolled view only cuts at its sides.
QWidget* CuttingAncestor(const ShownText& shown, QWidget* top)
{
    QRect drawn = InTop(shown.widget, shown.drawn, top);
    // Starts at the parent, because the widget's own room has been tested before, and ends once
    // the edge of top has been tested too.
    for (QWidget* outer = shown.widget->parentWidget(); outer; outer = outer->parentWidget())
    {
        const QRect edge = InTop(outer, outer->rect(), top);
        if (IsScrollViewport(outer))
        {
            if (drawn.left() < edge.left() || drawn.right() > edge.right())
                return outer;
            // Up and down the operator scrolls to it; only the part in view goes on.
            drawn.setTop(std::max(drawn.top(), edge.top()));
            drawn.setBottom(std::min(drawn.bottom(), edge.bottom()));
            // Scrolled wholly out of view, so nothing further out can cut it: a text from 400 to
            // 420 in a viewport from 0 to 299 is left with a negative height.
            if (drawn.height() <= 0)
                return nullptr;
            continue;
        }
        if (!edge.contains(drawn))
            return outer;
        if (outer == top)
            break;
    }
    return nullptr;
}

// Path from the top widget down to the widget, the top widget first.
QList<QWidget*> PathFromTop(QWidget* widget, QWidget* top)
{
    QList<QWidget*> path;
    for (QWidget* w = widget; w; w = w->parentWidget())
    {
        path.prepend(w);
        if (w == top)
            break;
    }
    return path;
}

// Whether the widget is drawn above the text's widget: the later of two siblings is drawn on top.
bool StackedAbove(QWidget* widget, QWidget* under, QWidget* top)
{
    const QList<QWidget*> upper = PathFromTop(widget, top);
    const QList<QWidget*> lower = PathFromTop(under, top);
    // Skips the part both paths share. For top, panel, label against top, bar it stops at 1, and
    // panel and bar are then compared as children of top.
    int common = 0;
    while (common < upper.size() && common < lower.size() && upper[common] == lower[common])
        ++common;
    if (common == 0 || common == upper.size() || common == lower.size())
        return false; // one lies inside the other
    // raise() and lower() move a widget within its parent's child list, so the index gives the
    // present stacking order.
    const QObjectList& siblings = upper[common - 1]->children();
    return siblings.indexOf(upper[common]) > siblings.indexOf(lower[common]);
}

// The part of the widget that its ancestors below top leave in view; it is empty for one scrolled
// out of sight.
QRect VisibleInTop(QWidget* widget, QWidget* top)
{
    QRect visible = InTop(widget, widget->rect(), top);
    for (QWidget* outer = widget->parentWidget(); outer && outer != top; outer = outer->parentWidget())
        visible &= InTop(outer, outer->rect(), top);
    return visible;
}

bool HasShownChildren(QWidget* widget)
{
    const auto children = widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(children.begin(), children.end(), [](QWidget* child) { return child->isVisible(); });
}

// The list must hold no null pointers, since isAncestorOf is called on its entries.
bool InsideAny(QWidget* widget, const QList<QWidget*>& outers)
{
    return std::any_of(outers.begin(), outers.end(),
                       [widget](QWidget* outer) { return outer == widget || outer->isAncestorOf(widget); });
}

QWidget* CoveringWidget(const ShownText& shown, const QList<QWidget*>& widgets, QWidget* top,
                        const QList<QWidget*>& placedElsewhere)
{
    const QRect drawn = InTop(shown.widget, shown.drawn, top) & VisibleInTop(shown.widget, top);
    for (QWidget* other : widgets)
    {
        // A container with shown children is passed over because those children are in the list
        // themselves and are tested one by one.
        if (other == shown.widget || qobject_cast<QSizeGrip*>(other) || HasShownChildren(other) ||
            InsideAny(other, placedElsewhere))
            continue;
        // A widget counts by its rectangle, even where it paints nothing. The first match in list
        // order is returned, which need not be the topmost one.
        if (!(VisibleInTop(other, top) & drawn).isEmpty() && StackedAbove(other, shown.widget, top))
            return other;
    }
    return nullptr;
}

QString Name(QWidget* widget)
{
    return QString("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
}

} // namespace

QStringList ClippedTexts(QWidget* top, const QList<QWidget*>& placedElsewhere)
{
    // Collected in full before the checks, because a text can be covered by a widget that comes
    // later in the list.
    QList<QWidget*> widgets;
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (Shown(widget, top))
            widgets << widget;
    QStringList clipped;
    for (QWidget* widget : widgets)
    {
        if (auto* area = qobject_cast<QScrollArea*>(widget); area && area->horizontalScrollBar()->isVisible())
            clipped << QString("%1 scrolls sideways").arg(Name(area));
        const std::optional<ShownText> shown = TextOf(widget);
        if (!shown)
            continue;
        // Equal sizes fit: a text that needs 80x16 passes in a room of 80x16, while one that needs
        // 81x16 is reported.
        if (shown->needed.width() > shown->room.width() || shown->needed.height() > shown->room.height())
            clipped << QString("%1 needs %2x%3, has %4x%5")
                           .arg(Describe(*shown))
                           .arg(shown->needed.width())
                           .arg(shown->needed.height())
                           .arg(shown->room.width())
                           .arg(shown->room.height());
        else if (QWidget* outer = CuttingAncestor(*shown, top))
            clipped << QString("%1 cut by the edge of %2").arg(Describe(*shown), Name(outer));
        else if (QWidget* cover = CoveringWidget(*shown, widgets, top, placedElsewhere))
            clipped << QString("%1 covered by %2").arg(Describe(*shown), Name(cover));
    }
    return clipped;
}

}
