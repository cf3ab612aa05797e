/*
 * Keeps the latest callback beside a single-shot QTimer; starting again replaces that callback and
 * restarts the wait, so the earlier one never runs.
 */
#include "ui/RepeatTimer.h"

namespace quiremont {

QtRepeatTimer::QtRepeatTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (timeout_) timeout_();
    });
}

void QtRepeatTimer::Start(std::chrono::milliseconds delay, std::function<void()> timeout) {
    timeout_ = std::move(timeout);
    timer_.start(delay);
}

void QtRepeatTimer::Stop() { timer_.stop(); }

}  // namespace quiremont
