/*
 * Checks the whole defect list first, then streams it as XML into a QSaveFile, which collects the
 * output in a temporary file and replaces the target only at commit. A failure before that point
 * leaves the target untouched and returns false.
 */
#include "SaveAsXmlImpl.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// What the reader takes back on some camera.
bool isLoadable(const DefectInfo& record)
{
    // The type test takes the codes from SINGLE_PIXEL to ROW by value, so it depends on their
    // numeric order. A record at 0, 0 with size 1 by 1 passes; a width of 0 fails.
    return record.type >= DefectCodes::SINGLE_PIXEL && record.type <= DefectCodes::ROW && record.x >= 0
        && record.y >= 0 && record.width >= 1 && record.height >= 1;
}

void writeEmptyElement(QXmlStreamWriter& writer, const QString& name, const QString& attribute, int value)
{
    writer.writeStartElement(name);
    writer.writeAttribute(attribute, QString::number(value));
    writer.writeEndElement();
}

void writePixel(QXmlStreamWriter& writer, const DefectInfo& record)
{
    writer.writeStartElement(QStringLiteral("Pixel"));
    // Entries are numbered from 1 in the file while the record's index counts from 0. The colon is
    // part of the attribute name.
    writer.writeAttribute(QStringLiteral("LP:"), QString::number(record.index + 1));
    writeEmptyElement(writer, QStringLiteral("Type"), QStringLiteral("Type:"), record.type);
    writer.writeStartElement(QStringLiteral("Data"));
    writer.writeStartElement(QStringLiteral("Coordinates"));
    writer.writeAttribute(QStringLiteral("x:"), QString::number(record.x));
    writer.writeAttribute(QStringLiteral("y:"), QString::number(record.y));
    writer.writeEndElement();
    writeEmptyElement(writer, QStringLiteral("Width"), QStringLiteral("width:"), record.width);
    writeEmptyElement(writer, QStringLiteral("Height"), QStringLiteral("height:"), record.height);
    writer.writeEndElement();
    writer.writeEndElement();
}

} // namespace

bool SaveAsXmlImpl(QString path, const QVector<DefectInfo>& list)
{
    // A file without entries, or with one the reader refuses, would not load again: the old one is kept
    // rather than a record left out.
    if (list.isEmpty() || !std::all_of(list.begin(), list.end(), isLoadable))
    {
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        return false;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartElement(QStringLiteral("Camera"));
    for (const DefectInfo& record : list)
    {
        writePixel(writer, record);
    }
    writer.writeEndElement();
    if (writer.hasError())
    {
        file.cancelWriting();
        return false;
    }
    // commit also returns false when the temporary file cannot take the target's place.
    return file.commit();
}
