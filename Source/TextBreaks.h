#ifndef TARVELLO_TEXTBREAKS_H
#define TARVELLO_TEXTBREAKS_H

#include <QString>

// Lets a plain text wrap where it has no blank for long: a camera ID or a path breaks at any character.
// The break opportunities are zero-width spaces; they draw nothing and are not typed by anyone.
class TextBreaks
{
public:
    static constexpr QChar breakOpportunity = QChar(0x200B);

    // The text with a break opportunity between the characters of every long run without blanks; rich
    // text and short runs stay as they are.
    static QString Breakable(const QString& text);
};

#endif
