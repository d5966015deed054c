/*
 * Fake timers: Start keeps at most one running entry per owner and id, Stop removes it, and Find,
 * by id and optionally by owner, lets a test query or fire one; nothing fires by itself.
 */
#include "manual_timers.h"

#include <algorithm>

// Recorded even when it restarts a running timer, whose old entry Stop then drops.
void ManualTimers::Start(QObject* owner, int id, int milliseconds, std::function<void()> fire) {
    started.emplace_back(id, milliseconds);
    Stop(owner, id);
    m_running.push_back({owner, id, milliseconds, std::move(fire)});
}

void ManualTimers::Stop(QObject* owner, int id) {
    std::erase_if(m_running, [&](const Timer& t) { return t.owner == owner && t.id == id; });
}

const ManualTimers::Timer* ManualTimers::Find(int id, const QObject* owner) const {
    const auto it = std::find_if(m_running.begin(), m_running.end(), [&](const Timer& t) {
        // A null owner matches the first running timer with this id, which is the earliest started
        // of those still running.
        return t.id == id && (!owner || t.owner == owner);
    });
    return it == m_running.end() ? nullptr : &*it;
}

bool ManualTimers::IsRunning(int id, const QObject* owner) const {
    return Find(id, owner);
}

std::optional<int> ManualTimers::PeriodOf(int id, const QObject* owner) const {
    const Timer* timer = Find(id, owner);
    if (!timer) return std::nullopt;
    return timer->milliseconds;
}

bool ManualTimers::Fire(int id, const QObject* owner) {
    const Timer* timer = Find(id, owner);
    if (!timer) return false;
    // A copy: the handler may stop or restart its own timer.
    const std::function<void()> fire = timer->fire;
    fire();
    return true;
}
