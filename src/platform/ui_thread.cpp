#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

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

void SendToUi(std::function<void()> fn) {
    if (IsUiThread() || !QCoreApplication::instance()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn),
                              Qt::BlockingQueuedConnection);
}

void PostToUi(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}
