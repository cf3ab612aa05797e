#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace quiremont {

// A one-shot timer behind the price arrows' auto-repeat, so that tests can drive the
// repeat with a clock of their own instead of waiting.
class RepeatTimer {
public:
    virtual ~RepeatTimer() = default;
    // Calls `timeout` once, `delay` from now, unless Stop or Start comes first.
    virtual void Start(std::chrono::milliseconds delay, std::function<void()> timeout) = 0;
    virtual void Stop() = 0;
};

class QtRepeatTimer final : public RepeatTimer {
public:
    QtRepeatTimer();
    void Start(std::chrono::milliseconds delay, std::function<void()> timeout) override;
    void Stop() override;

private:
    QTimer timer_;
    std::function<void()> timeout_;
};

}  // namespace quiremont
