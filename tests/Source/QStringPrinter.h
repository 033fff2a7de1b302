#ifndef TARVELLO_TESTS_QSTRINGPRINTER_H
#define TARVELLO_TESTS_QSTRINGPRINTER_H

#include <QString>

#include <ostream>

// GoogleTest shows failed QString comparisons as text instead of bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

#endif
