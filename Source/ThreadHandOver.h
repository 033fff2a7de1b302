#ifndef TARVELLO_THREADHANDOVER_H
#define TARVELLO_THREADHANDOVER_H

#include <QMutex>
#include <QObject>

#include <deque>
#include <functional>

// Runs calls handed over from any thread on the thread this object lives on, one queued event per call,
// oldest first. The calls wait under a lock of our own: carried inside Qt's queued call they would cross
// threads ordered only by Qt's internal lock, which a thread checker cannot see.
class ThreadHandOver : public QObject
{
    Q_OBJECT

public:
    explicit ThreadHandOver(QObject* parent = nullptr);

    void Post(std::function<void()> call);

private slots:
    void RunNext();

private:
    QMutex mutex;
    std::deque<std::function<void()>> calls;
};

#endif
