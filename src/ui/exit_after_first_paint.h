#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace ui {

// Installed on the application, ends the program as soon as its first window has been painted:
// the start-up benchmarks measure a start to the first window with it (vantor's editor when
// VANTOR_EXIT_AFTER_FIRST_PAINT is set, and the bare dialog they compare it with).
class ExitAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_painted) {
            m_painted = true;
            // After the paint has reached the window.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_painted = false;
};

}  // namespace ui
