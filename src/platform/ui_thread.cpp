/*
 * Tells whether the caller is on the application object's thread, stops debug builds on forbidden
 * worker calls, queues calls to that thread, and runs blocking work on a worker while the UI
 * thread keeps serving events.
 */
#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <thread>

bool IsUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void RequireUiThread([[maybe_unused]] const char* what) {
#ifndef QT_NO_DEBUG
    if (QCoreApplication::instance() && !IsUiThread())
        qFatal("%s on a worker thread: only the UI thread may do that", what);
#endif
}

void PostToUi(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void RunOnWorkerServingUi(std::function<void()> work, bool userInput) {
    if (!IsUiThread()) {
        // Off the UI thread there is nothing to serve, so the caller just blocks on the join.
        std::thread(std::move(work)).join();
        return;
    }
    QEventLoop loop;
    std::thread worker([&loop, &work] {
        work();
        // Queued: an exit asked for before the loop runs still ends it once it runs.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // The loop only ends after work returned, so this join waits just for the thread to exit.
    worker.join();
}
