/*
 * Supplies one constant Qt style sheet that gives tool tips and both scroll bar orientations a
 * flat look, with grey handles that lighten under the mouse.
 */
#include "ApplicationStyle.h"

// Reads no state and yields the same text on each call; QStringLiteral builds the string data at
// compile time.
QString ApplicationStyle::Sheet()
{
    // The compiler joins these pieces with nothing between them, so each rule must close its own
    // brace: Qt rejects a sheet it cannot parse as a whole. The 6px corners fit the 15px bars, as
    // 6 + 6 = 12.
    return QStringLiteral(
        "QToolTip{ font-size:12px;color: white; border:0px; background-color: black;}"
        "QScrollBar:vertical{ border: none; background: transparent; width: 15px; margin: 0px 0px 0px 0px;}"
        "QScrollBar::handle:vertical{ background: #888888; min-width: 15px; border: 0px solid; border-radius: 6px;}"
        "QScrollBar::handle:vertical:hover{ background: #AAAAAA;}"
        "QScrollBar::add-line:vertical{ border: none; background: none; width: 0px; subcontrol-position: right;"
        " subcontrol-origin: margin;}"
        "QScrollBar::sub-line:vertical{ border: none; background: none; width: 0px; subcontrol-position: left;"
        " subcontrol-origin: margin;}"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{ background: none;}"
        "QScrollBar:horizontal{ border: none; background: transparent; height: 15px; margin: 0px 0px 0px 0px;}"
        "QScrollBar::handle:horizontal{ background: #888888; min-width: 15px; border: 0px solid; border-radius: 6px;}"
        "QScrollBar::handle:horizontal:hover{ background: #AAAAAA;}"
        "QScrollBar::add-line:horizontal{ border: none; background: none; width: 0px; subcontrol-position: right;"
        " subcontrol-origin: margin;}"
        "QScrollBar::sub-line:horizontal{ border: none; background: none; width: 0px; subcontrol-position: left;"
        " subcontrol-origin: margin;}"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal{ background: none;}");
}
