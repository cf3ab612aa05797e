#pragma once

#include <chrono>
#include <functional>

#include "ui/RepeatTimer.h"

namespace quiremont {

// A repeat timer on a simulated clock: time moves only when the test calls Advance.
class FakeRepeatTimer : public RepeatTimer {
public:
    using ms = std::chrono::milliseconds;

    void Start(ms delay, std::function<void()> timeout) override {
        due_ = now_ + delay;
        timeout_ = std::move(timeout);
        armed_ = true;
    }
    void Stop() override { armed_ = false; }

    // Moves the clock on by `by`, firing every timeout that falls due on the way.
    void Advance(ms by) {
        const ms end = now_ + by;
        while (armed_ && due_ <= end) {
            now_ = due_;
            armed_ = false;
            auto timeout = timeout_;  // the call may start the timer again
            timeout();
        }
        now_ = end;
    }
    bool Armed() const { return armed_; }

private:
    ms now_{0};
    ms due_{0};
    bool armed_ = false;
    std::function<void()> timeout_;
};

}  // namespace quiremont
