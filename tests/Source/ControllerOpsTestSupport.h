#ifndef TESTS_SOURCE_CONTROLLEROPSTESTSUPPORT_H
#define TESTS_SOURCE_CONTROLLEROPSTESTSUPPORT_H

#include "ControllerSignalLog.h"
#include "ControllerTestSupport.h"

#include <LmrApi/Profiles/QuorralProProfile.h>
#include <LmrApi/Virtual/DefaultCameras.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ControllerTest {

// The default camera of that family under another ID, with a small sensor so that its sets are quick to move.
inline LmrApi::Virtual::CameraProfile SmallFamilyCamera(LmrApi::Virtual::CameraKind kind, const std::string& id)
{
    for (LmrApi::Virtual::CameraSettings settings : LmrApi::Virtual::DefaultCameraSettings())
    {
        if (settings.kind != kind)
            continue;
        settings.id = id;
        settings.width = 128;
        settings.height = 96;
        return LmrApi::Virtual::MakeCamera(settings);
    }
    ADD_FAILURE() << "no camera of that kind in the default set";
    return LmrApi::Virtual::CameraProfile();
}

// A controller with one selected, opened camera and a log of its settings signals.
class SelectedCameraFixture : public ControllerFixture
{
protected:
    void Open(const LmrApi::Virtual::CameraProfile& profile)
    {
        cameraId = profile.id;
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::AddCamera(profile));
        Create();
        Select(QString::fromStdString(cameraId));
        ASSERT_TRUE(controller->CheckIfCamerasAreOnTheList());
        log = std::make_unique<ControllerSignalLog>(*controller);
        LmrApi::Virtual::ClearCallLog();
    }

    // A camera with every settings feature: acquisition, automatic modes, temperature control and NUC.
    static LmrApi::Virtual::CameraProfile FullProfile(const std::string& id = "FULL")
    {
        LmrApi::Virtual::Profiles::QuorralProOptions options;
        options.id = id;
        return LmrApi::Virtual::Profiles::MakeQuorralProProfile(options);
    }

    // Values written through the SDK to the feature, as the call log gives them.
    std::vector<std::string> Writes(const std::string& feature) const
    {
        std::vector<std::string> written;
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
            if (call.target == LmrApi::Virtual::CallTarget::Feature && call.cameraId == cameraId &&
                call.feature == feature && call.operation == "SetValue")
                written.push_back(call.argument);
        return written;
    }

    // Feature calls of the log for this camera, as "feature.operation".
    std::vector<std::string> FeatureCalls() const
    {
        std::vector<std::string> calls;
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
            if (call.target == LmrApi::Virtual::CallTarget::Feature && call.cameraId == cameraId)
                calls.push_back(call.feature + "." + call.operation);
        return calls;
    }

    LmrApi::FeaturePtr Sdk(const char* name)
    {
        LmrApi::FeaturePtr feature;
        EXPECT_EQ(LmrErrorSuccess, Find(cameraId)->GetFeatureByName(name, feature)) << name;
        return feature;
    }

    double FloatValue(const char* name)
    {
        double value = -12345.0;
        EXPECT_EQ(LmrErrorSuccess, Sdk(name)->GetValue(value)) << name;
        return value;
    }

    std::int64_t IntegerValue(const char* name)
    {
        std::int64_t value = -12345;
        EXPECT_EQ(LmrErrorSuccess, Sdk(name)->GetValue(value)) << name;
        return value;
    }

    std::string TextValue(const char* name)
    {
        std::string value;
        EXPECT_EQ(LmrErrorSuccess, Sdk(name)->GetValue(value)) << name;
        return value;
    }

    // Runs a private slot of the controller on this thread, as a timer's time-out would.
    void Invoke(const char* slot)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), slot, Qt::DirectConnection)) << slot;
    }

    std::string cameraId;
    std::unique_ptr<ControllerSignalLog> log;
};

} // namespace ControllerTest

#endif
