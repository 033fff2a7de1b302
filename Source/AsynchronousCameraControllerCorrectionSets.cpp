/*
 * Lists, reads, writes, switches and restores the correction sets that hold a camera's defects,
 * and reports failures to the operator through ErrorSignal. An operation wraps the selected
 * camera, gets the matching adapter from DpcAdapterManager, finds the set by name and calls the
 * adapter inside RunReported, which turns exceptions into messages. These operations keep a
 * CameraStreamStateHolder alive while they work on the sets. A write turns the listed records into
 * sensor defects, passes several checks before the adapter writes, and returns what is read back
 * afterwards. SetDefaultCorrectionSet differs: it throws to its caller.
 */
#include "AsynchronousCameraController.h"

#include "CameraStreamStateHolder.h"
#include "CorrectionSetData.h"
#include "DefectInfo.h"
#include "TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/CorrectionSet.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"
#include "DefectPixelAbstractionLayer/Source/StorableDefects.h"
#include "QRVTools/src/Exception.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <functional>

using QRV::DPC::CameraAbstraction;
using QRV::DPC::DpcAdapter;
using QRV::DPC::DpcAdapterManager;
using QRV::DPC::SensorDefect;

namespace {

using DefectPtr = boost::shared_ptr<SensorDefect>;

// Runs a camera operation and turns every failure into the operator's message: the correction layer's
// errors with their text, anything else so that it cannot end the application.
bool RunReported(const std::function<void()>& body, const std::function<void(const QString&)>& report)
{
    try
    {
        // True means only that body threw nothing: a refusal that body reports itself, as WriteSet
        // does, still counts as success here.
        body();
        return true;
    }
    catch (const QRV::System::Exception& error)
    {
        report(QString::fromStdString(error.ToString()));
    }
    catch (const std::exception& error)
    {
        report(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

bool IsFactorySetName(const std::string& name)
{
    // Exact, case-sensitive match; the listing and the write both ask here, so a set offered as
    // writable is not later refused for its name.
    return name == "Factory" || name == "Preset";
}

const char* KindName(qint32 code)
{
    // The names stay untranslated here: QT_TRANSLATE_NOOP only marks them for the translation
    // tools, and Translated looks them up when a message is built. A null result is how
    // RequireOnSomeSensor recognises an unknown code.
    switch (code)
    {
    case DefectCodes::SINGLE_PIXEL:
        return QT_TRANSLATE_NOOP("AsynchronousCameraController", "pixel");
    case DefectCodes::PIXEL_COLUMN:
        return QT_TRANSLATE_NOOP("AsynchronousCameraController", "pixel column");
    case DefectCodes::PIXEL_ROW:
        return QT_TRANSLATE_NOOP("AsynchronousCameraController", "pixel row");
    case DefectCodes::CLUSTER:
        return QT_TRANSLATE_NOOP("AsynchronousCameraController", "cluster");
    case DefectCodes::COLUMN:
        return QT_TRANSLATE_NOOP("AsynchronousCameraController", "column");
    case DefectCodes::ROW:
        return QT_TRANSLATE_NOOP("AsynchronousCameraController", "row");
    }
    return nullptr;
}

QString Translated(const char* source)
{
    return QCoreApplication::translate("AsynchronousCameraController", source);
}

// A record that cannot lie on the sensor is refused by name: dropped, it would be reported as stored, and
// one larger than the sensor would be split into more pieces than the sensor has lines.
void RequireOnSomeSensor(const DefectInfo& record, std::int64_t sensorWidth, std::int64_t sensorHeight)
{
    const char* kind = KindName(record.type);
    const QString sensor = QString::fromStdString(QRV::DPC::SensorBounds(sensorWidth, sensorHeight).describe());
    if (!kind)
        throw QRV::System::Exception(
            Translated(QT_TRANSLATE_NOOP("AsynchronousCameraController",
                                         "The defect at x %1, y %2 has the unknown code %3."))
                .arg(record.x).arg(record.y).arg(record.type).toStdString(),
            false);
    // Negative values must stop here, because AppendDefects casts to unsigned and -1 would become
    // 4294967295. Only the size is compared with the sensor; the far edges are left to the
    // SensorBounds check in SetNewSensorDefects.
    if (record.x < 0 || record.y < 0 || record.width < 0 || record.height < 0 || record.width > sensorWidth ||
        record.height > sensorHeight)
        throw QRV::System::Exception(
            Translated(QT_TRANSLATE_NOOP("AsynchronousCameraController",
                                         "The %1 defect at x %2, y %3 (%4 x %5) lies outside the sensor of %6."))
                .arg(Translated(kind)).arg(record.x).arg(record.y).arg(record.width).arg(record.height).arg(sensor)
                .toStdString(),
            false);
}

// The sensor defects of one record as it is listed. A record wider (a pixel column, a column) or higher (a
// pixel row, a row) than one piece becomes one defect per column or row it covers, so that each of its
// pixels is corrected.
void AppendDefects(const DefectInfo& record, std::vector<DefectPtr>& defects)
{
    using namespace QRV::DPC;
    // A size of 0 still counts as one piece, so a column record with no width gives one defect.
    const auto pieces = [](qint32 size) { return static_cast<std::uint32_t>(std::max<qint32>(size, 1)); };
    const auto x = std::uint32_t(record.x);
    const auto y = std::uint32_t(record.y);
    // An unknown code adds nothing and raises nothing, so RequireOnSomeSensor has to run first.
    switch (record.type)
    {
    case DefectCodes::SINGLE_PIXEL:
        defects.push_back(DefectPtr(new PixelDefect(x, y)));
        break;
    case DefectCodes::COLUMN:
        // A record at x 10 with width 3 gives columns 10, 11 and 12; y and height play no part for
        // a full column.
        for (std::uint32_t i = 0; i < pieces(record.width); ++i)
            defects.push_back(DefectPtr(new ColumnDefect(x + i)));
        break;
    case DefectCodes::PIXEL_COLUMN:
        for (std::uint32_t i = 0; i < pieces(record.width); ++i)
            defects.push_back(DefectPtr(new PixelColumnDefect(x + i, y, std::uint32_t(record.height))));
        break;
    case DefectCodes::ROW:
        for (std::uint32_t i = 0; i < pieces(record.height); ++i)
            defects.push_back(DefectPtr(new RowDefect(y + i)));
        break;
    case DefectCodes::PIXEL_ROW:
        for (std::uint32_t i = 0; i < pieces(record.height); ++i)
            defects.push_back(DefectPtr(new PixelRowDefect(x, y + i, std::uint32_t(record.width))));
        break;
    case DefectCodes::CLUSTER:
        defects.push_back(
            DefectPtr(new ClusterDefect(x, y, std::uint32_t(record.width), std::uint32_t(record.height))));
        break;
    }
}

// The way back from the adapter's kinds to the record codes; -1 marks a kind without a code, which
// GetAvaiableDefects leaves out.
int DefectCodeOf(QRV::DPC::SensorDefectType kind)
{
    switch (kind)
    {
    case QRV::DPC::Row:
        return DefectCodes::ROW;
    case QRV::DPC::Column:
        return DefectCodes::COLUMN;
    case QRV::DPC::Pixel:
        return DefectCodes::SINGLE_PIXEL;
    case QRV::DPC::PixelRow:
        return DefectCodes::PIXEL_ROW;
    case QRV::DPC::PixelColumn:
        return DefectCodes::PIXEL_COLUMN;
    case QRV::DPC::Cluster:
        return DefectCodes::CLUSTER;
    }
    return -1;
}

} // namespace

void AsynchronousCameraController::ReportError(const QString& text)
{
    emit ErrorSignal(text);
}

// Makes a new wrapper at each call and gives null when no camera is selected, so callers must test
// it before use.
boost::shared_ptr<CameraAbstraction> AsynchronousCameraController::MakeCameraWrapper()
{
    const LmrApi::CameraPtr camera = SelectedCamera();
    if (!camera)
        return boost::shared_ptr<CameraAbstraction>();
    return boost::shared_ptr<CameraAbstraction>(new QRV::DPC::LmrCamera(camera));
}

// Throws instead of returning null, so it is called inside RunReported, where the message reaches
// the operator.
boost::shared_ptr<DpcAdapter> AsynchronousCameraController::RequireAdapter(
    const boost::shared_ptr<CameraAbstraction>& camera)
{
    boost::shared_ptr<DpcAdapter> adapter = DpcAdapterManager::GetCompatibleDpcAdapter(camera);
    // The manager can accept a camera for which it has no adapter (an older model without masking).
    if (!adapter)
        throw QRV::System::Exception(tr("Camera or DPC is not supported").toStdString(), false);
    return adapter;
}

AsynchronousCameraController::CorrectionSetPtr AsynchronousCameraController::FindSet(
    const std::vector<CorrectionSetPtr>& sets, const std::string& name)
{
    // The first set with the exact name wins, null entries are skipped, and the result is never
    // null because a miss throws.
    for (const CorrectionSetPtr& set : sets)
        if (set && set->getName() == name)
            return set;
    throw QRV::System::Exception(
        tr("Correction set \"%1\" was not found in the camera").arg(QString::fromStdString(name)).toStdString(), false);
}

// camera is ready for use only when this returns true; after a false it may be null or hold an
// unsupported camera. A failed FullCameraCheck adds no message here.
bool AsynchronousCameraController::PrepareSetOperation(boost::shared_ptr<CameraAbstraction>& camera)
{
    if (!FullCameraCheck())
        return false;
    camera = MakeCameraWrapper();
    if (!camera || !DpcAdapterManager::IsCompatible(camera))
    {
        ReportError(tr("Camera or DPC is not supported"));
        return false;
    }
    return true;
}

// Appends one record per set to the caller's list, which then holds the raw pointers released
// here. A missing or unsupported camera leaves the list as it is without a message, and an
// exception part way keeps the records already appended.
void AsynchronousCameraController::GetCorrectionSets(QList<CorrectionSetData*>* correctionSetsList)
{
    QCoreApplication::processEvents();
    if (!correctionSetsList)
        return;
    CameraStreamStateHolder holder(*this);
    if (!CheckIfCamerasAreOnTheList())
        return;
    const boost::shared_ptr<CameraAbstraction> camera = MakeCameraWrapper();
    if (!camera || !DpcAdapterManager::IsCompatible(camera))
        return;
    RunReported(
        [&] {
            const boost::shared_ptr<DpcAdapter> adapter = RequireAdapter(camera);
            // Kept for getSensorWidth and getSensorHeight, which answer from these fields and do
            // not ask the camera.
            sensorWidth = adapter->GetSensorWidth();
            sensorHeight = adapter->GetSensorHeight();
            for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSetsWithMetadata())
            {
                if (!set)
                    continue;
                // A set that the upload refuses by its name is never offered for writing.
                const bool writable = adapter->IsCorrectionSetWritable(set) && !IsFactorySetName(set->getName());
                const bool available = adapter->IsCorrectionSetAvailable(set);
                // The unique_ptr frees a half-filled record if one of the adapter queries below
                // throws; release happens only once all have answered.
                std::unique_ptr<CorrectionSetData> record(new CorrectionSetData(set, writable, available));
                record->SetIsEmpty(!adapter->IsCorrectionSetReadable(set));
                record->SetIfDpcOn(adapter->IsCorrectionSetEnabled(set));
                record->SetIfRestoreDefSetAvailable(adapter->IsRestoreFactorySettingsAvailable(set));
                correctionSetsList->append(record.release());
            }
        },
        [this](const QString& text) { ReportError(text); });
}

// Wraps WriteSet with the checks and the stream holder and returns the defects read back from the
// camera, not the ones passed in. An empty vector can mean a refusal or an empty set; only
// succeeded tells them apart.
std::vector<DefectPtr> AsynchronousCameraController::WriteCorrectionSet(std::string correctionSetsName,
                                                                        std::map<std::string, double> metadata,
                                                                        TreeModel* pixelListModel, bool* succeeded)
{
    bool written = false;
    std::vector<DefectPtr> result;
    QCoreApplication::processEvents();
    {
        // This inner scope ends the holder before the result is handed out.
        CameraStreamStateHolder holder(*this);
        boost::shared_ptr<CameraAbstraction> camera;
        if (PrepareSetOperation(camera) &&
            !RunReported([&] { result = WriteSet(camera, correctionSetsName, metadata, pixelListModel, written); },
                         [this](const QString& text) { ReportError(text); }))
        {
            result.clear();
            written = false;
        }
    }
    if (succeeded)
        *succeeded = written;
    return result;
}

AsynchronousCameraController::SensorDefectVector AsynchronousCameraController::WriteSet(
    const boost::shared_ptr<CameraAbstraction>& camera, const std::string& name,
    const std::map<std::string, double>& metadata, TreeModel* pixelListModel, bool& succeeded)
{
    const boost::shared_ptr<DpcAdapter> adapter = RequireAdapter(camera);
    const CorrectionSetPtr target = FindSet(adapter->GetAvailableCorrectionSets(), name);
    // The write call takes only the set and the defects, so the metadata has to be on the set
    // object beforehand.
    for (const auto& entry : metadata)
        target->setMetadata(entry.first, entry.second);
    if (IsFactorySetName(target->getName()))
    {
        ReportError(tr("Factory set can't be overwritten!"));
        return {};
    }
    if (!adapter->IsCorrectionSetWritable(target))
    {
        ReportError(tr("Correction set is not writable"));
        return {};
    }
    // Without a list there is nothing to write; writing the set empty instead would lose what it holds.
    if (!pixelListModel)
        throw QRV::System::Exception(tr("There is no defect list to write").toStdString(), false);
    // The space and validity checks below must see these converted defects, not the records: one
    // record can become many defects.
    const SensorDefectVector defects = SetNewSensorDefects(adapter->GetAvailableDefectTypes(),
                                                           pixelListModel->getDefectList(),
                                                           adapter->GetSensorWidth(), adapter->GetSensorHeight());
    if (!adapter->IsSpaceSufficient(target, defects))
    {
        ReportError(tr("Not enough memory in the camera"));
        return {};
    }
    // With every defect on the sensor and of a stored kind, a refusal here is the family's own rule (such
    // as no defects in neighbouring columns), not a lack of memory.
    if (!adapter->IsCorrectionSetValid(target, defects))
    {
        ReportError(tr("The camera cannot correct these defects together"));
        return {};
    }
    bool stored = true;
    try
    {
        // Caught here rather than in RunReported so that the read-back still happens and the
        // caller sees what the camera holds after a failed write.
        adapter->WriteCorrectionSet(target, defects);
    }
    catch (const QRV::System::Exception& error)
    {
        stored = false;
        ReportError(tr("Error with saving pixels\n") + QString::fromStdString(error.ToString()));
    }
    // If this read throws, succeeded stays false and WriteCorrectionSet returns an empty vector,
    // even when the write itself went through.
    SensorDefectVector readBack = adapter->ReadCorrectionSet(target);
    succeeded = stored;
    return readBack;
}

// Common frame for operations on sets: handle pending events, hold the stream state, check the
// camera, then run body with an adapter that is never null. False means that the check failed or
// that body threw.
bool AsynchronousCameraController::RunSetOperation(const std::function<void(const AdapterPtr&)>& body)
{
    QCoreApplication::processEvents();
    CameraStreamStateHolder holder(*this);
    boost::shared_ptr<CameraAbstraction> camera;
    if (!PrepareSetOperation(camera))
        return false;
    return RunReported([&] { body(RequireAdapter(camera)); }, [this](const QString& text) { ReportError(text); });
}

std::vector<DefectPtr> AsynchronousCameraController::ReadCorrectionSet(QString correctionSetsName,
                                                                       TreeModel* /*pixelListModel*/,
                                                                       bool* succeeded)
{
    std::vector<DefectPtr> result;
    // FindSet throws on an unknown name, which makes read false. With read true an empty vector is
    // simply a set without defects.
    const bool read = RunSetOperation([&](const AdapterPtr& adapter) {
        result = adapter->ReadCorrectionSet(
            FindSet(adapter->GetAvailableCorrectionSets(), correctionSetsName.toStdString()));
    });
    if (!read)
        result.clear();
    if (succeeded)
        *succeeded = read;
    return result;
}

void AsynchronousCameraController::SetDpcOnOff(QString name)
{
    // Reads the state and writes the opposite, so two calls cancel out; SetDpcState is the one to
    // use for a definite state.
    RunSetOperation([&](const AdapterPtr& adapter) {
        const CorrectionSetPtr set = FindSet(adapter->GetAvailableCorrectionSets(), name.toStdString());
        adapter->SetCorrectionSetEnabled(set, !adapter->IsCorrectionSetEnabled(set));
    });
}

void AsynchronousCameraController::SetDpcState(QString name, bool on)
{
    // With one set on and an off asked for another that is already off, nothing is written and the
    // first stays on.
    RunSetOperation([&](const AdapterPtr& adapter) {
        const CorrectionSetPtr set = FindSet(adapter->GetAvailableCorrectionSets(), name.toStdString());
        // Some families switch off whatever set is on for any "off"; only a change is written.
        if (adapter->IsCorrectionSetEnabled(set) != on)
            adapter->SetCorrectionSetEnabled(set, on);
    });
}

QStringList AsynchronousCameraController::GetEnabledCorrectionSets(bool* succeeded)
{
    return VisitEnabledSets(false, succeeded);
}

// The names returned are the sets switched off by this call, so a caller can pass them to
// SetDpcState to switch them on again.
QStringList AsynchronousCameraController::SwitchOffCorrectionSets(bool* succeeded)
{
    return VisitEnabledSets(true, succeeded);
}

QStringList AsynchronousCameraController::VisitEnabledSets(bool switchOff, bool* succeeded)
{
    QStringList names;
    const bool visited = RunSetOperation([&](const AdapterPtr& adapter) {
        for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSets())
        {
            // Asked set by set at this moment: a set that is off is never written.
            if (!set || !adapter->IsCorrectionSetEnabled(set))
                continue;
            if (switchOff)
                adapter->SetCorrectionSetEnabled(set, false);
            // Added only after the switch went through: if switching off the third of three sets
            // throws, names holds the first two, and both are off.
            names << QString::fromStdString(set->getName());
        }
    });
    // A read that failed tells nothing; the sets already switched off are off all the same.
    if (!visited && !switchOff)
        names.clear();
    if (succeeded)
        *succeeded = visited;
    return names;
}

// Nothing is returned: an unknown set name or an adapter error shows only as an ErrorSignal
// message.
void AsynchronousCameraController::RestoreSetToDefault(QString name)
{
    if (!CheckIfCamerasAreOnTheList())
        return;
    CameraStreamStateHolder holder(*this);
    boost::shared_ptr<CameraAbstraction> camera;
    if (!PrepareSetOperation(camera))
        return;
    RunReported(
        [&] {
            const boost::shared_ptr<DpcAdapter> adapter = RequireAdapter(camera);
            adapter->RestoreFactorySettings(FindSet(adapter->GetAvailableCorrectionSets(), name.toStdString()));
        },
        [this](const QString& text) { ReportError(text); });
}

// An empty string stands alike for no camera, no adapter and a family that cannot tell its
// default. RequireAdapter is not used, because its exception would show the operator an error for
// a camera that merely has no adapter.
std::string AsynchronousCameraController::GetDefaultCorrectionSet()
{
    const boost::shared_ptr<CameraAbstraction> camera = MakeCameraWrapper();
    if (!camera)
        return std::string();
    std::string name;
    RunReported(
        [&] {
            const boost::shared_ptr<DpcAdapter> adapter = DpcAdapterManager::GetCompatibleDpcAdapter(camera);
            if (!adapter || !DpcAdapterManager::IsCompatible(camera))
                return;
            // The inner catch keeps this one failure silent; exceptions from finding the adapter
            // still reach the outer report.
            try
            {
                name = adapter->GetDefaultCorrectionSet()->getName();
            }
            catch (const QRV::System::Exception&)
            {
                // A family that cannot tell its default shows none; the operator's sets are untouched.
                name.clear();
            }
        },
        [this](const QString& text) { ReportError(text); });
    return name;
}

// Unlike the other set operations, this one reports nothing itself: a failure leaves as an
// exception, so the caller must be ready to catch it.
void AsynchronousCameraController::SetDefaultCorrectionSet(const std::string& name)
{
    const QRV::System::Exception refused("Couldn't set Correction Set \"" + name + "\" as default!", false);
    const boost::shared_ptr<CameraAbstraction> camera = MakeCameraWrapper();
    if (!camera)
        throw QRV::System::Exception(refused.GetMessage(), true);
    const boost::shared_ptr<DpcAdapter> adapter = DpcAdapterManager::GetCompatibleDpcAdapter(camera);
    if (!adapter || !DpcAdapterManager::IsCompatible(camera))
        throw QRV::System::Exception(refused.GetMessage(), true);
    for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSets())
    {
        if (set && set->getName() == name)
        {
            adapter->SetDefaultCorrectionSet(set);
            return;
        }
    }
    throw QRV::System::Exception(refused.GetMessage(), true);
}

// True does not promise an adapter: the manager can accept a camera for which RequireAdapter then
// throws.
bool AsynchronousCameraController::IfCameraSupportDpc()
{
    const boost::shared_ptr<CameraAbstraction> camera = MakeCameraWrapper();
    return camera && DpcAdapterManager::IsCompatible(camera);
}

// Codes are appended to whatever the vector holds, and an unsupported camera leaves it unchanged.
void AsynchronousCameraController::GetAvaiableDefects(std::vector<int>& codes)
{
    const boost::shared_ptr<CameraAbstraction> camera = MakeCameraWrapper();
    if (!camera || !DpcAdapterManager::IsCompatible(camera))
        return;
    RunReported(
        [&] {
            for (QRV::DPC::SensorDefectType kind : RequireAdapter(camera)->GetAvailableDefectTypes())
            {
                const int code = DefectCodeOf(kind);
                if (code >= 0)
                    codes.push_back(code);
            }
        },
        [this](const QString& text) {
            // The list upkeep closes a camera whose choice it dropped (its ID changed or it left) while this
            // runs; that start then fails with its own message, and the camera was never unsupported.
            if (ChosenCameraOpen())
                ReportError(text);
        });
}

bool AsynchronousCameraController::ChosenCameraOpen()
{
    // Both fields are read under one lock, so the open flag and the ID belong to the same moment.
    QMutexLocker listLock(cameraListMutex);
    return currentCameraOpen && !currentCameraId.empty();
}

std::vector<DefectPtr> AsynchronousCameraController::SetNewSensorDefects(std::vector<QRV::DPC::SensorDefectType> kinds,
                                                                         const QVector<DefectInfo>& records,
                                                                         int width, int height)
{
    std::vector<DefectPtr> listed;
    for (const DefectInfo& record : records)
    {
        // The first record that is refused throws and ends the whole conversion, so a list is
        // taken entirely or not at all.
        RequireOnSomeSensor(record, width, height);
        AppendDefects(record, listed);
    }
    // Checked as listed, so the text names the operator's defect rather than one of its pixels.
    QRV::DPC::SensorBounds(width, height).requireAll(listed);
    return QRV::DPC::StorableDefects::fit(kinds, listed, std::uint32_t(width), std::uint32_t(height));
}

int AsynchronousCameraController::getSensorWidth()
{
    // The width stored when GetCorrectionSets last reached an adapter; WriteSet does not use it
    // and asks the adapter anew.
    return sensorWidth;
}

int AsynchronousCameraController::getSensorHeight()
{
    return sensorHeight;
}
