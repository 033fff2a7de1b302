#ifndef TARVELLO_AUTOMATICDETECTIONTHREAD_H
#define TARVELLO_AUTOMATICDETECTIONTHREAD_H

#include "Source/TemporaryDefectInfo.h"

#include <QImage>
#include <QList>
#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

class QMutex;

// Finds bright defective pixels in one frame of a covered camera. One object serves one run; every
// referenced object belongs to the caller, which leaves them alone until DetectionFinished.
class AutomaticDetectionThread : public QObject
{
    Q_OBJECT

public:
    AutomaticDetectionThread(QObject* parent, const QImage& image, QList<TemporaryDefectInfo>& defects,
        const int& threshold, const int& width, const int& height, const std::vector<int>& supportedCodes,
        QMutex* mutex);

    // Safe from any thread; a stop that comes before Start also cancels the run.
    void Stop();

    // For tests that must stop a run at a known place: called on the run's thread before each row of the scan,
    // after the stop test of that row. Set before the run starts.
    void SetScanRowHook(std::function<void(int row)> hook);

signals:
    void DetectionFinished();

public slots:
    void Start();

private:
    struct Candidate
    {
        int x;
        int y;
    };

    bool Scan(std::vector<Candidate>& candidates) const;
    void ClearMultipleDefects(std::vector<Candidate>& candidates) const;
    std::vector<TemporaryDefectInfo> ToEntries(const std::vector<Candidate>& candidates) const;
    void CreateClusters(std::vector<TemporaryDefectInfo>& entries) const;
    void MergeRows(std::vector<TemporaryDefectInfo>& entries) const;
    void MergeColumns(std::vector<TemporaryDefectInfo>& entries) const;
    std::size_t CheckIfRow(
        TemporaryDefectInfo& anchor, const std::vector<TemporaryDefectInfo>& entries, std::size_t next) const;
    void CheckIfCol(TemporaryDefectInfo& anchor, std::size_t anchorIndex, const std::vector<int>& below,
        std::vector<char>& absorbed) const;
    bool CheckIfDefectSupported(int code) const;
    bool IsRunning() const;

    std::atomic<bool> running;
    std::atomic<bool> stopRequested;
    const QImage& image;
    QList<TemporaryDefectInfo>& defects;
    const int& threshold;
    const int& width;
    const int& height;
    const std::vector<int>& supportedCodes;
    QMutex* mutex;
    std::function<void(int row)> scanRowHook;
};

#endif
