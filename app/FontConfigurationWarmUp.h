#pragma once

#include <string>
#include <thread>

namespace quiremont {

// Reads fontconfig's configuration and font caches on a thread of its own, which takes
// a few milliseconds that would otherwise come before the first window; made before
// the application object, it overlaps Qt's own start. Qt's first font finds it done.
// It also adds `fontFile`, when there is one, to the fonts fontconfig lists for this
// process, as Qt would for an application font, so that Qt finds it among the others.
// Made after the locale is set from the environment, which it reads.
class FontConfigurationWarmUp {
public:
    explicit FontConfigurationWarmUp(std::string fontFile);
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits for the reading; before the first font, so that it is not done twice.
    void Finish();

private:
    std::thread thread_;
};

}  // namespace quiremont
