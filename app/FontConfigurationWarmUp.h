#pragma once

#include <thread>

namespace quiremont {

// Reads fontconfig's configuration and font caches on a thread of its own, which takes
// a few milliseconds that would otherwise come before the first window; made before
// the application object, it overlaps Qt's own start. Qt's first font finds it done.
// Made after the locale is set from the environment, which it reads.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits for the reading; before the first font, so that it is not done twice.
    void Finish();

private:
    std::thread thread_;
};

}  // namespace quiremont
