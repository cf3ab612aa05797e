// Where the user's own settings are looked for, from the environment alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/UserConfigFolder.h"

namespace quiremont {
namespace {

// Sets or unsets one variable for the life of the object, then puts back what was there.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* was = std::getenv(name)) kept_ = was;
        Set(value);
    }
    ~EnvironmentVariable() { Set(kept_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> kept_;
};

TEST(UserConfigFolder, FollowsTheXdgRuleForEachEnvironment) {
    const std::nullopt_t unset = std::nullopt;
    struct Case {
        std::optional<std::string> xdgConfigHome, home;
        const char* folder;
    } const cases[] = {
        {"/data/settings", "/home/ann", "/data/settings"},
        {"/data/settings", unset, "/data/settings"},
        {unset, "/home/ann", "/home/ann/.config"},
        {"", "/home/ann", "/home/ann/.config"},
        // The rule has a relative path ignored, as if the variable were not set.
        {"settings", "/home/ann", "/home/ann/.config"},
        {unset, unset, ""},
        {"", "", ""},
        {unset, "ann", ""},
    };
    for (const Case& c : cases) {
        EnvironmentVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(UserConfigFolder().string(), c.folder)
            << "XDG_CONFIG_HOME=" << c.xdgConfigHome.value_or("(unset)")
            << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace quiremont
