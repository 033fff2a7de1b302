#include "CamerasInfoWriterReader.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTextStream>
#include <QtDebug>

namespace {

const QString cacheFileName = QStringLiteral("Tarvello.cache");
const QString settingsFileName = QStringLiteral("Tarvello.ini");

void DropDamagedCache(std::vector<CameraAccessInfo>& cameras, std::size_t keep, const QString& reason)
{
    qWarning().noquote() << "Camera-support cache" << cacheFileName << "is damaged (" + reason +
                                "); it is ignored and every camera is probed again.";
    cameras.erase(cameras.begin() + static_cast<std::ptrdiff_t>(keep), cameras.end());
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
        DropDamagedCache(cameras, cameras.size(), QStringLiteral("line %1: %2").arg(line).arg(parseError));
        return;
    }

    const std::size_t kept = cameras.size();
    const QDomNodeList entries = document.firstChildElement().elementsByTagName(QStringLiteral("Camera"));
    for (int i = 0; i < entries.count(); ++i)
    {
        const QDomElement camera = entries.at(i).toElement();
        const QDomNodeList supports = camera.elementsByTagName(QStringLiteral("Support"));
        if (supports.isEmpty())
            return DropDamagedCache(cameras, kept, QStringLiteral("a camera without its support entry"));
        const QString id = camera.attribute(QStringLiteral("ID"));
        if (id.isEmpty())
            return DropDamagedCache(cameras, kept, QStringLiteral("a camera without an ID"));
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

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Data"));
    document.appendChild(root);
    for (const CameraAccessInfo& info : cameras)
    {
        QDomElement camera = document.createElement(QStringLiteral("Camera"));
        camera.setAttribute(QStringLiteral("ID"), QString::fromStdString(info.id));
        QDomElement support = document.createElement(QStringLiteral("Support"));
        support.setAttribute(QStringLiteral("DPC"), info.dpc ? 1 : 0);
        camera.appendChild(support);
        root.appendChild(camera);
    }

    // Written beside the old file and renamed over it, so a crash never leaves half a cache.
    QSaveFile file(cacheFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    {
        qWarning().noquote() << "Cannot write the camera-support cache" << cacheFileName << ":" << file.errorString();
        return;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    document.save(stream, 1);
    stream.flush();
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
