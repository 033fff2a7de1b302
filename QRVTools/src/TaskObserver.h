#ifndef QRVTOOLS_TASKOBSERVER_H
#define QRVTOOLS_TASKOBSERVER_H

namespace QRV {
namespace FeatureHelper {
namespace FileAccess {

// Progress and abort hook of a file transfer.
class TaskObserver
{
public:
    virtual ~TaskObserver();

    // Fraction done, from 0.0 to 1.0.
    virtual void SetProgress(double progress) = 0;
    // Asks the running transfer to stop before its next chunk.
    virtual void Abort() = 0;
    virtual bool IsAborted() = 0;
};

} // namespace FileAccess
} // namespace FeatureHelper
} // namespace QRV

#endif
