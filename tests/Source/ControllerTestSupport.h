#ifndef TESTS_SOURCE_CONTROLLERTESTSUPPORT_H
#define TESTS_SOURCE_CONTROLLERTESTSUPPORT_H

#include "SdkAccessTestSupport.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CamerasList.h"
#include "Source/CustomListView.h"
#include "Source/ImageDoubleBuffer.h"

#include <LmrApi/Virtual/CameraSettings.h>

#include <QDir>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ControllerTest {

// A camera of a family with defect pixel correction, small enough to stream fast.
inline LmrApi::Virtual::CameraProfile MakeDpcProfile(const std::string& id)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::Orbeno;
    settings.id = id;
    settings.model = "ORBENO 1800-60m";
    settings.serialNumber = "SN-" + id;
    settings.width = 64;
    settings.height = 64;
    return LmrApi::Virtual::MakeCamera(settings);
}

// A plain streaming camera (no DPC) with the given pixel formats, the first one current.
inline LmrApi::Virtual::CameraProfile MakeFormatsProfile(const std::string& id,
                                                         const std::vector<LmrApi::Virtual::EnumEntryProfile>& formats)
{
    LmrApi::Virtual::CameraProfile profile = TestSupport::MakeBasicProfile(id);
    profile.RemoveFeature("Width");
    LmrApi::Virtual::SensorOptions options;
    options.sensor = LmrApi::Virtual::SensorDescription::WithFactoryDefects(64, 48);
    options.frameRate = 200.0;
    options.pixelFormats = formats;
    LmrApi::Virtual::AddAcquisitionFeatures(profile, options);
    return profile;
}

// The virtual SDK (started by the controller under test), a camera list view and a display buffer, with the
// working directory in a fresh folder so that the camera-support cache is the test's own.
class ControllerFixture : public SdkAccessTest::VirtualSdkTest
{
protected:
    void SetUp() override
    {
        SdkAccessTest::VirtualSdkTest::SetUp();
        ASSERT_TRUE(workFolder.isValid());
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(workFolder.path()));
        listView = std::make_unique<CustomListView>();
    }

    void TearDown() override
    {
        controller.reset();
        QCoreApplication::processEvents();
        listView.reset();
        QDir::setCurrent(previousFolder);
        SdkAccessTest::VirtualSdkTest::TearDown();
    }

    void Create()
    {
        controller = std::make_unique<AsynchronousCameraController>(listView.get(), -1, QString(), false, buffer);
        Settle();
    }

    // Lets queued SDK events and model changes run.
    static void Settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            LmrApi::Virtual::WaitForCallbacks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    CamerasList* Model() { return listView->GetCamerasList(); }

    QStringList RowIds()
    {
        QStringList ids;
        for (const CamerasInfo* row : *Model()->GetCamerasList())
            ids << row->id;
        return ids;
    }

    const CamerasInfo* Row(const QString& id)
    {
        for (const CamerasInfo* row : *Model()->GetCamerasList())
            if (row->id == id)
                return row;
        return nullptr;
    }

    int RowOf(const QString& id) { return RowIds().indexOf(id); }

    void Select(const QString& id) { controller->SetNewIndex(RowOf(id), id); }

    // Camera calls of the log, as "operation" texts of that camera.
    static std::vector<std::string> CameraCalls(const std::string& id)
    {
        std::vector<std::string> calls;
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
            if (call.target == LmrApi::Virtual::CallTarget::Camera && call.cameraId == id)
                calls.push_back(call.operation);
        return calls;
    }

    static int Count(const std::vector<std::string>& calls, const std::string& operation)
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), operation));
    }

    QTemporaryDir workFolder;
    QString previousFolder;
    std::unique_ptr<CustomListView> listView;
    ImageDoubleBuffer buffer;
    std::unique_ptr<AsynchronousCameraController> controller;
};

} // namespace ControllerTest

#endif
