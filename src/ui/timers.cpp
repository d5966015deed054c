#include "ui/timers.h"

#include <QTimer>
#include <QVariant>

#include "platform/seam.h"

namespace ui {

namespace {

constexpr const char* kTimerIdProperty = "timerId";

// Each timer is a QTimer child of its owner, so it dies with the owner.
class QtTimers final : public ITimers {
public:
    void Start(QObject* owner, int id, int milliseconds, std::function<void()> fire) override {
        QTimer* timer = Find(owner, id);
        if (!timer) {
            timer = new QTimer(owner);
            timer->setProperty(kTimerIdProperty, id);
        }
        timer->disconnect();
        QObject::connect(timer, &QTimer::timeout, owner, std::move(fire));
        timer->start(milliseconds);
    }

    void Stop(QObject* owner, int id) override {
        // Stopped, not deleted: a handler may stop its own timer while it runs.
        if (QTimer* timer = Find(owner, id)) timer->stop();
    }

private:
    static QTimer* Find(QObject* owner, int id) {
        for (QTimer* timer : owner->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            const QVariant timerId = timer->property(kTimerIdProperty);
            if (timerId.isValid() && timerId.toInt() == id) return timer;
        }
        return nullptr;
    }
};

}  // namespace

ITimers& GetTimers() {
    static QtTimers qt;
    ITimers* installed = Seam<ITimers>::Get();
    return installed ? *installed : qt;
}

}  // namespace ui
