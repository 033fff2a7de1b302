/*
 * Holds a camera together with the features needed to work on its files, and hands them out as
 * pointers. FileAccess creates one collection and shares it with the FileImpl objects it makes, so
 * they drive the same selectors, buffer, offset and length on the camera. Because of that shared
 * state, a file and an operation have to be selected before the features that depend on them are
 * used.
 */
#ifndef QRVTOOLS_FEATURECOLLECTION_H
#define QRVTOOLS_FEATURECOLLECTION_H

#include "QRVTools/src/FileAccess.h"
#include "QRVTools/src/Object.h"

#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/SharedPointerDefines.h>

#include <string>

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

// The file-access features of one camera, fetched and type-checked once.
class FileAccess::FeatureCollection : public virtual System::Object
{
public:
    explicit FeatureCollection(LmrApi::CameraPtr camera);
    ~FeatureCollection() override;

    LmrApi::CameraPtr GetCamera() const;
    LmrApi::FeaturePtr GetFileSelector() const;
    LmrApi::FeaturePtr GetFileOperationSelector() const;
    LmrApi::FeaturePtr GetFileOperationExecute() const;
    LmrApi::FeaturePtr GetFileOpenMode() const;
    LmrApi::FeaturePtr GetFileAccessBuffer() const;
    LmrApi::FeaturePtr GetFileAccessOffset() const;
    LmrApi::FeaturePtr GetFileAccessLength() const;
    LmrApi::FeaturePtr GetFileOperationStatus() const;
    LmrApi::FeaturePtr GetFileOperationResult() const;
    // Depends on the file selector: FileImpl::GetSize selects its file before reading this.
    LmrApi::FeaturePtr GetFileSize() const;
    // The last two are optional and may be empty.
    LmrApi::FeaturePtr GetFileProcessStatus() const;
    // When this is empty, the FileImpl constructor skips its check for a file left open.
    LmrApi::FeaturePtr GetFileStatus() const;

    static LmrApi::FeaturePtr GetFeature(const LmrApi::CameraPtr& camera, const std::string& name,
                                         LmrFeatureDataType expectedType, bool optional);
    static bool CheckFeature(const LmrApi::CameraPtr& camera, const std::string& name,
                             LmrFeatureDataType expectedType, bool optional);
    // Static, so FileAccess::IsCompatible can ask about a camera without building a collection.
    static bool IsCompatible(const LmrApi::CameraPtr& camera);

private:
    LmrApi::CameraPtr camera;
    LmrApi::FeaturePtr fileSelector;
    LmrApi::FeaturePtr fileOperationSelector;
    LmrApi::FeaturePtr fileOperationExecute;
    LmrApi::FeaturePtr fileOpenMode;
    LmrApi::FeaturePtr fileAccessBuffer;
    LmrApi::FeaturePtr fileAccessOffset;
    LmrApi::FeaturePtr fileAccessLength;
    LmrApi::FeaturePtr fileOperationStatus;
    LmrApi::FeaturePtr fileOperationResult;
    LmrApi::FeaturePtr fileSize;
    LmrApi::FeaturePtr fileProcessStatus;
    LmrApi::FeaturePtr fileStatus;
};

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV

#endif
