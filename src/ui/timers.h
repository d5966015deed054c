#pragma once

#include <functional>

class QObject;

namespace ui {

// Starts and stops the timers of windows: Qt's timers in the program; tests install a manual
// clock (Seam<ITimers>) that fires them on demand, so no test waits for one.
class ITimers {
public:
    virtual ~ITimers() = default;
    // Starts timer id of owner, or restarts it with the new period: fire is called every
    // milliseconds until the timer is stopped.
    virtual void Start(QObject* owner, int id, int milliseconds, std::function<void()> fire) = 0;
    // Stops timer id of owner; nothing happens when it is not running.
    virtual void Stop(QObject* owner, int id) = 0;
};

// The timers in use: Qt's unless a test installed others.
ITimers& GetTimers();

}  // namespace ui
