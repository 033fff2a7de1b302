#include "TextBreaks.h"

#include <QTextDocument>

namespace {

// Longer than any word of the interface's texts, English or German, so that words still wrap whole.
constexpr int longRun = 30;

} // namespace

QString TextBreaks::Breakable(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return text;
    QString breakable;
    int start = 0;
    while (start < text.size())
    {
        int end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QStringRef run = text.midRef(start, end - start);
        for (int i = 0; i < run.size(); ++i)
        {
            if (i > 0 && run.size() > longRun)
                breakable += breakOpportunity;
            breakable += run.at(i);
        }
        for (; end < text.size() && text.at(end).isSpace(); ++end)
            breakable += text.at(end);
        start = end;
    }
    return breakable;
}
