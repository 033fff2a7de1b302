#ifndef DPAL_SCOPEDENUMRESTORE_H
#define DPAL_SCOPEDENUMRESTORE_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"

#include "QRVTools/src/Exception.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <type_traits>

namespace QRV {
namespace DPC {

// Puts an enumeration feature back to the entry it held when the guard was made, once the caller
// has said it changes it. Run() restores after the operation and reports a failed restore, also
// appended to the operation's own failure; the destructor restores only when Run() did not, and
// never throws.
class ScopedEnumRestore
{
public:
    ScopedEnumRestore(boost::shared_ptr<CameraAbstraction> camera, std::string feature);
    ~ScopedEnumRestore();
    ScopedEnumRestore(const ScopedEnumRestore&) = delete;
    ScopedEnumRestore& operator=(const ScopedEnumRestore&) = delete;

    const std::string& Previous() const;
    // The feature is about to be written: from now on it is put back.
    void Changing();

    template <typename Operation>
    auto Run(Operation operation) -> decltype(operation())
    {
        if constexpr (std::is_void<decltype(operation())>::value)
        {
            Guarded(operation);
            Restore();
        }
        else
        {
            auto result = Guarded(operation);
            Restore();
            return result;
        }
    }

private:
    template <typename Operation>
    auto Guarded(Operation& operation) -> decltype(operation())
    {
        try
        {
            return operation();
        }
        catch (const System::Exception& failure)
        {
            RestoreAfter(failure);
            throw;
        }
    }

    void Restore();
    void RestoreAfter(const System::Exception& failure);
    // A failed put-back is told after the failure that came before it, if any.
    void PutBack(const std::string& earlierFailure);

    boost::shared_ptr<CameraAbstraction> camera;
    std::string feature;
    std::string previous;
    bool pending;
};

} // namespace DPC
} // namespace QRV

#endif
