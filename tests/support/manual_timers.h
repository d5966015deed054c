#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/seam.h"
#include "ui/timers.h"

// Timers that run only when the test fires them: records every timer started and fires a
// running one on demand, so a test drives "timer 1, 2000 ms" without waiting.
class ManualTimers final : public ui::ITimers {
public:
    ManualTimers() = default;
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    void Start(QObject* owner, int id, int milliseconds, std::function<void()> fire) override;
    void Stop(QObject* owner, int id) override;

    // owner nullptr: of any owner.
    bool IsRunning(int id, const QObject* owner = nullptr) const;
    // The period of a running timer.
    std::optional<int> PeriodOf(int id, const QObject* owner = nullptr) const;
    // Fires a running timer once, as its period ending would; false when it is not running.
    bool Fire(int id, const QObject* owner = nullptr);

    // Every start, in order: (id, milliseconds).
    std::vector<std::pair<int, int>> started;

private:
    struct Timer {
        QObject* owner;
        int id;
        int milliseconds;
        std::function<void()> fire;
    };
    const Timer* Find(int id, const QObject* owner) const;

    std::vector<Timer> m_running;
    ScopedSeam<ui::ITimers> m_seam{this};
};
