#include "LoadFromXmlImpl.h"

#include "DefectInfo.h"
#include "TreeModel.h"

#include <QDomDocument>
#include <QFile>
#include <QVector>

#include <algorithm>

namespace {

QDomElement firstDescendant(const QDomElement& element, const QString& name)
{
    return element.elementsByTagName(name).item(0).toElement();
}

bool readInt(const QDomElement& element, const QString& attribute, int& value)
{
    if (element.isNull() || !element.hasAttribute(attribute))
    {
        return false;
    }
    bool ok = false;
    value = element.attribute(attribute).toInt(&ok, 10);
    return ok;
}

bool liesOnSensor(const DefectInfo& d, int sensorWidth, int sensorHeight)
{
    return d.x >= 0 && d.y >= 0 && d.width >= 1 && d.height >= 1 && d.x < sensorWidth && d.y < sensorHeight
        && qint64(d.x) + d.width <= sensorWidth && qint64(d.y) + d.height <= sensorHeight;
}

bool readPixel(const QDomElement& pixel, DefectInfo& record)
{
    const QDomElement coordinates = firstDescendant(pixel, QStringLiteral("Coordinates"));
    const QDomElement width = firstDescendant(pixel, QStringLiteral("Width"));
    const QDomElement height = firstDescendant(pixel, QStringLiteral("Height"));
    const QDomElement type = firstDescendant(pixel, QStringLiteral("Type"));
    int lp = 0;
    return readInt(pixel, QStringLiteral("LP:"), lp) && readInt(type, QStringLiteral("Type:"), record.type)
        && readInt(coordinates, QStringLiteral("x:"), record.x) && readInt(coordinates, QStringLiteral("y:"), record.y)
        && readInt(width, QStringLiteral("width:"), record.width)
        && readInt(height, QStringLiteral("height:"), record.height);
}

bool readDocument(const QString& path, QDomDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        return false;
    }
    return document.setContent(file.readAll());
}

} // namespace

bool LoadFromXmlImpl(QString path, TreeModel* model, int sensorWidth, int sensorHeight,
                     std::vector<int> supportedCodes)
{
    QDomDocument document;
    if (model == nullptr || !readDocument(path, document))
    {
        return false;
    }
    const QDomNodeList pixels = document.firstChildElement().elementsByTagName(QStringLiteral("Pixel"));
    if (pixels.isEmpty())
    {
        return false;
    }

    // Everything is checked before the operator's list is touched.
    QVector<DefectInfo> records;
    records.reserve(pixels.size());
    for (int i = 0; i < pixels.size(); ++i)
    {
        DefectInfo record(-1, -1, -1, -1, -1, 0, -1);
        if (!readPixel(pixels.item(i).toElement(), record) || record.type < DefectCodes::SINGLE_PIXEL
            || record.type > DefectCodes::ROW || !liesOnSensor(record, sensorWidth, sensorHeight)
            || std::find(supportedCodes.begin(), supportedCodes.end(), record.type) == supportedCodes.end())
        {
            return false;
        }
        records.append(record);
    }

    model->clear();
    for (const DefectInfo& record : records)
    {
        model->addDefectItem(record.x, record.y, record.width, record.height, record.type, 0);
    }
    return true;
}
