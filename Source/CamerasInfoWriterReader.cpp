#include "CamerasInfoWriterReader.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QtDebug>

namespace {

const QString cacheFileName = QStringLiteral("Tarvello.cache");
const QString settingsFileName = QStringLiteral("Tarvello.ini");

void WarnAboutCache(const QString& problem)
{
    qWarning().noquote() << "Camera-support cache" << cacheFileName << ":" << problem;
}

// XML 1.0 holds neither these characters nor tab, line feed and carriage return inside an attribute (they
// would read back as spaces); as character references they are read back as written.
bool NeedsCharacterReference(QChar c)
{
    const ushort code = c.unicode();
    return (code < 0x20) || code == 0xFFFE || code == 0xFFFF;
}

QString EscapedAttribute(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text)
    {
        if (c == QLatin1Char('&'))
            escaped += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QStringLiteral("&gt;");
        else if (c == QLatin1Char('"'))
            escaped += QStringLiteral("&quot;");
        else if (NeedsCharacterReference(c))
            escaped += QStringLiteral("&#x%1;").arg(c.unicode(), 0, 16);
        else
            escaped += c;
    }
    return escaped;
}

// The ID as the reader will give it back from the escaped attribute; empty when the text does not parse.
std::string IdReadBack(const QString& escapedId)
{
    QDomDocument document;
    if (!document.setContent(QStringLiteral("<Camera ID=\"%1\"/>").arg(escapedId)))
        return std::string();
    return document.documentElement().attribute(QStringLiteral("ID")).toStdString();
}

// An ID that would come back other than it is (bytes that are not UTF-8) is not cached: its camera is then
// probed at every start, which is slow but never wrong.
bool EscapedIdThatRoundTrips(const std::string& id, QString& escaped)
{
    escaped = EscapedAttribute(QString::fromStdString(id));
    return !id.empty() && IdReadBack(escaped) == id;
}

QString CacheDocument(const std::vector<CameraAccessInfo>& cameras)
{
    QString document = QStringLiteral("<Data>\n");
    for (const CameraAccessInfo& info : cameras)
    {
        QString escapedId;
        if (!EscapedIdThatRoundTrips(info.id, escapedId))
        {
            WarnAboutCache(QStringLiteral("the camera ID \"%1\" cannot be stored as it is; that camera is not cached")
                               .arg(QString::fromStdString(info.id)));
            continue;
        }
        // One arg() call: an ID holding "%2" must not be taken for the second place-holder.
        document += QStringLiteral(" <Camera ID=\"%1\">\n  <Support DPC=\"%2\"/>\n </Camera>\n")
                        .arg(escapedId, info.dpc ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return document + QStringLiteral("</Data>\n");
}

} // namespace

CamerasInfoWriterReader::CamerasInfoWriterReader() = default;
CamerasInfoWriterReader::~CamerasInfoWriterReader() = default;

void CamerasInfoWriterReader::GetInformationFromFile(std::vector<CameraAccessInfo>& cameras)
{
    QFile file(cacheFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDomDocument document;
    QString parseError;
    int line = 0;
    const bool parsed = document.setContent(&file, &parseError, &line);
    file.close();
    if (!parsed)
    {
        WarnAboutCache(QStringLiteral("damaged at line %1 (%2); it is ignored and every camera is probed again")
                           .arg(line)
                           .arg(parseError));
        return;
    }

    // A damaged entry costs only its own camera a new probe; the others are still right.
    const QDomNodeList entries = document.firstChildElement().elementsByTagName(QStringLiteral("Camera"));
    for (int i = 0; i < entries.count(); ++i)
    {
        const QDomElement camera = entries.at(i).toElement();
        const QDomNodeList supports = camera.elementsByTagName(QStringLiteral("Support"));
        const QString id = camera.attribute(QStringLiteral("ID"));
        if (supports.isEmpty() || id.isEmpty())
        {
            WarnAboutCache(QStringLiteral("entry %1 has no %2; it is skipped")
                               .arg(i + 1)
                               .arg(id.isEmpty() ? QStringLiteral("camera ID") : QStringLiteral("support entry")));
            continue;
        }
        bool isNumber = false;
        const int dpc = supports.at(0).toElement().attribute(QStringLiteral("DPC")).toInt(&isNumber, 10);
        cameras.emplace_back(isNumber && dpc != 0, id.toStdString());
    }
}

void CamerasInfoWriterReader::SetInformationToFile(std::vector<CameraAccessInfo>& cameras)
{
    // With no entry left nothing is learnt that the old file lacks; keep it.
    if (cameras.empty())
        return;

    // Written beside the old file and renamed over it, so a crash never leaves half a cache.
    QSaveFile file(cacheFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    {
        qWarning().noquote() << "Cannot write the camera-support cache" << cacheFileName << ":" << file.errorString();
        return;
    }
    file.write(CacheDocument(cameras).toUtf8());
    if (!file.commit())
        qWarning().noquote() << "Cannot write the camera-support cache" << cacheFileName << ":" << file.errorString();
}

void CamerasInfoWriterReader::GetConfigInfo(bool& tutorialFinished, bool& automaticDetection)
{
    QSettings settings(settingsFileName, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("info"));
    if (settings.contains(QStringLiteral("TutorialFinished")))
        tutorialFinished = settings.value(QStringLiteral("TutorialFinished")).toBool();
    if (settings.contains(QStringLiteral("AutomaticDetection")))
        automaticDetection = settings.value(QStringLiteral("AutomaticDetection")).toBool();
    settings.endGroup();
}

void CamerasInfoWriterReader::SetConfigInfo(bool& tutorialFinished, bool& automaticDetection)
{
    QSettings settings(settingsFileName, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("info"));
    settings.setValue(QStringLiteral("TutorialFinished"), tutorialFinished);
    settings.setValue(QStringLiteral("AutomaticDetection"), automaticDetection);
    settings.endGroup();
    settings.sync();
}
