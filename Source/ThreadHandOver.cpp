/*
 * Post stores a call and queues one RunNext event; RunNext takes the oldest call off the list and
 * runs it.
 */
#include "ThreadHandOver.h"

#include <QMutexLocker>

#include <utility>

ThreadHandOver::ThreadHandOver(QObject* parent) : QObject(parent) {}

void ThreadHandOver::Post(std::function<void()> call)
{
    {
        QMutexLocker lock(&mutex);
        calls.push_back(std::move(call));
    }
    // By name: the queued call itself then carries nothing of ours.
    QMetaObject::invokeMethod(this, "RunNext", Qt::QueuedConnection);
}

void ThreadHandOver::RunNext()
{
    std::function<void()> call;
    {
        QMutexLocker lock(&mutex);
        if (calls.empty())
            return;
        call = std::move(calls.front());
        calls.pop_front();
    }
    // Runs with the mutex released, so the call may itself use Post without a deadlock.
    call();
}
