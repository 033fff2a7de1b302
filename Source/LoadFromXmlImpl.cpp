/*
 * Replaces the defect list in a tree model with the entries of an XML file, all or nothing. The
 * file is parsed into a DOM, and each Pixel entry is read into a record, then checked against the
 * sensor size and the kinds the camera supports. Helpers at any depth report a fault by throwing a
 * Refusal, which the entry function turns into a false result and a message. The model is cleared
 * and filled only after the last entry has passed.
 */
#include "LoadFromXmlImpl.h"

#include "DefectInfo.h"
#include "DefectScope.h"
#include "TreeModel.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QVector>

#include <algorithm>

namespace {

// Each reason is marked with QT_TRANSLATE_NOOP where it stands, so that lupdate collects it.
QString text(const char* source)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks, or the translations are not
    // found.
    return QCoreApplication::translate("LoadFromXmlImpl", source);
}

// Why a file is refused; the first fault found, with the entry it lies in.
struct Refusal
{
    QString reason;
};

// Searches at any depth below the element. When nothing matches, the result is a null element,
// which readInt refuses as missing.
QDomElement firstDescendant(const QDomElement& element, const QString& name)
{
    return element.elementsByTagName(name).item(0).toElement();
}

QString entryText(int entry, const QString& what)
{
    // The entry number goes in first and the free text last, so a "%1" quoted from the file is not
    // taken for a place-holder.
    return text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "Entry %1: %2")).arg(entry).arg(what);
}

// Takes the value only if the element and the attribute exist and the whole text is a decimal int;
// empty text, "0x10" or an overflowing number is refused. elementName serves only the message,
// because a null element cannot tell its name.
int readInt(const QDomElement& element, const QString& elementName, const QString& attribute, int entry)
{
    if (element.isNull())
        throw Refusal{entryText(
            entry, text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "the %1 element is missing")).arg(elementName))};
    if (!element.hasAttribute(attribute))
        throw Refusal{entryText(
            entry, text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "the attribute %1 is missing")).arg(attribute))};
    bool ok = false;
    const QString value = element.attribute(attribute);
    const int number = value.toInt(&ok, 10);
    if (!ok)
        throw Refusal{entryText(
            entry, text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "%1 \"%2\" is not a number")).arg(attribute, value))};
    return number;
}

DefectInfo readPixel(const QDomElement& pixel, int entry)
{
    const QDomElement coordinates = firstDescendant(pixel, QStringLiteral("Coordinates"));
    const QDomElement width = firstDescendant(pixel, QStringLiteral("Width"));
    const QDomElement height = firstDescendant(pixel, QStringLiteral("Height"));
    const QDomElement type = firstDescendant(pixel, QStringLiteral("Type"));
    DefectInfo record(-1, -1, -1, -1, -1, 0, -1);
    // The number itself is dropped; the call only makes an entry without a numeric "LP:" attribute
    // fail.
    readInt(pixel, QStringLiteral("Pixel"), QStringLiteral("LP:"), entry);
    record.type = readInt(type, QStringLiteral("Type"), QStringLiteral("Type:"), entry);
    record.x = readInt(coordinates, QStringLiteral("Coordinates"), QStringLiteral("x:"), entry);
    record.y = readInt(coordinates, QStringLiteral("Coordinates"), QStringLiteral("y:"), entry);
    record.width = readInt(width, QStringLiteral("Width"), QStringLiteral("width:"), entry);
    record.height = readInt(height, QStringLiteral("Height"), QStringLiteral("height:"), entry);
    return record;
}

// The record as it is listed on this sensor: a file saved on another camera may hold its rows and columns.
DefectInfo check(const DefectInfo& d, int entry, int sensorWidth, int sensorHeight,
                 const std::vector<int>& supportedCodes)
{
    // Relies on the defect codes lying without gaps between SINGLE_PIXEL and ROW.
    if (d.type < DefectCodes::SINGLE_PIXEL || d.type > DefectCodes::ROW)
        throw Refusal{
            entryText(entry, text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "type %1 is no defect kind")).arg(d.type))};
    const QString kind = TreeModel::defectCodeText(d.type);
    // The fit works on a copy, so the refusal below can still quote the position and size as the
    // file gives them.
    DefectInfo fitted = d;
    if (!DefectScope::FitToSensor(fitted, sensorWidth, sensorHeight))
        throw Refusal{entryText(entry, text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "the %1 at x %2, y %3 (%4 x %5) lies "
                                                                                  "outside the sensor of %6 x %7"))
                                           .arg(kind).arg(d.x).arg(d.y).arg(d.width).arg(d.height)
                                           .arg(sensorWidth).arg(sensorHeight))};
    // A camera that stores single pixels holds every kind: the upload stores the pixels a kind covers.
    const auto supports = [&](int code) {
        return std::find(supportedCodes.begin(), supportedCodes.end(), code) != supportedCodes.end();
    };
    // With only SINGLE_PIXEL supported, a ROW entry passes; with only ROW supported, a single
    // pixel is refused.
    const bool held = supports(DefectCodes::SINGLE_PIXEL) || supports(d.type);
    if (!held)
        throw Refusal{entryText(
            entry, text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "%1 is a kind this camera cannot hold")).arg(kind))};
    return fitted;
}

QDomDocument readDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Refusal{
            text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "The file cannot be read: %1")).arg(file.errorString())};
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // Parsed without namespace processing, as the attribute names read above, such as "x:", end in
    // a colon.
    if (!document.setContent(file.readAll(), &error, &line, &column))
        throw Refusal{text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "It is not well-formed XML: %1 (line %2, column %3)"))
                          .arg(error).arg(line).arg(column)};
    return document;
}

QVector<DefectInfo> readRecords(const QString& path, int sensorWidth, int sensorHeight,
                                const std::vector<int>& supportedCodes)
{
    // Looks below the root element at any depth. A document without matching entries gives an
    // empty list and is refused, so it cannot empty the operator's list.
    const QDomNodeList pixels =
        readDocument(path).firstChildElement().elementsByTagName(QStringLiteral("Pixel"));
    if (pixels.isEmpty())
        throw Refusal{text(QT_TRANSLATE_NOOP("LoadFromXmlImpl", "It holds no Pixel entry"))};
    QVector<DefectInfo> records;
    records.reserve(pixels.size());
    for (int i = 0; i < pixels.size(); ++i)
    {
        // Entries are counted from 1 in messages: item 0 is "Entry 1". The first bad entry ends
        // the loop by its exception.
        const DefectInfo record = readPixel(pixels.item(i).toElement(), i + 1);
        records.append(check(record, i + 1, sensorWidth, sensorHeight, supportedCodes));
    }
    return records;
}

} // namespace

bool LoadFromXmlImpl(QString path, TreeModel* model, int sensorWidth, int sensorHeight,
                     std::vector<int> supportedCodes, QString* problem)
{
    // This path returns false without setting problem.
    if (model == nullptr)
        return false;
    // Everything is checked before the operator's list is touched.
    QVector<DefectInfo> records;
    try
    {
        records = readRecords(path, sensorWidth, sensorHeight, supportedCodes);
    }
    catch (const Refusal& refusal)
    {
        // The caller may pass null when it does not want the reason.
        if (problem)
            *problem = refusal.reason;
        return false;
    }
    // The loaded entries replace the list rather than add to it, and they are the fitted records,
    // not the raw numbers of the file.
    model->clear();
    for (const DefectInfo& record : records)
        model->addDefectItem(record.x, record.y, record.width, record.height, record.type, 0);
    return true;
}
