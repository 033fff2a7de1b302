#ifndef QRVTOOLS_FILEACCESS_H
#define QRVTOOLS_FILEACCESS_H

#include "QRVTools/src/File.h"
#include "QRVTools/src/Object.h"

#include <LmrApi/SharedPointerDefines.h>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

// The files a camera offers through its standard file-access features.
class FileAccess : public virtual System::Object
{
public:
    class FeatureCollection;
    class FileImpl;

    explicit FileAccess(LmrApi::CameraPtr camera);
    ~FileAccess() override;

    // The available files, in the order of the FileSelector entries.
    std::vector<FilePtr> GetFiles();
    // Empty when the camera has no available file of that name.
    FilePtr GetFile(const std::string& name);
    LmrApi::CameraPtr GetCamera() const;

    static bool IsCompatible(const LmrApi::CameraPtr& camera);

private:
    FilePtr GetOrCreateFile(const std::string& name);

    boost::shared_ptr<FeatureCollection> features;
    // Weak, so that a file lives only as long as its callers hold it.
    std::map<std::string, boost::weak_ptr<FileImpl>> cache;
};

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV

#endif
