/*
 * Checks which environment variable decides the decimal separator that NumberLocaleFromEnvironment
 * reports, and that asking leaves the process's own LC_NUMERIC locale alone. The fixture saves the
 * three locale variables before the test and restores them afterwards, so the table of cases can
 * set and unset them freely. Where the German locale is not installed there is no "," to expect,
 * and the test is skipped.
 */
#include "platform/NumberLocale.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quiremont {
namespace {

// The locale variables as the test found them, put back when it ends.
class LocaleVariables : public testing::Test {
protected:
    void SetUp() override {
        locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
        if (german == static_cast<locale_t>(nullptr)) {
            GTEST_SKIP() << "the locale de_DE.UTF-8 is not generated; run scripts/install-deps.sh";
        }
        freelocale(german);
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // After a skip in SetUp this still runs, with saved_ empty. Counting by saved_ and not by
        // kNames then leaves the variables untouched.
        for (std::size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleVariables, TheNumberFormatFollowsLcAllThenLcNumericThenLang) {
    const std::optional<std::string> unset;
    const struct {
        std::optional<std::string> all, numeric, lang;
        const char* separator;
    } cases[] = {
        {"de_DE.UTF-8", unset, unset, ","},
        {unset, "de_DE.UTF-8", "C.UTF-8", ","},
        {unset, unset, "de_DE.UTF-8", ","},
        {"C.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "."},
        {unset, "C.UTF-8", "de_DE.UTF-8", "."},
        {"xx_YY.UTF-8", unset, unset, "."},  // unknown: the default
        {unset, unset, unset, "."},
    };
    // Copied into a string, because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string processLocale = std::setlocale(LC_NUMERIC, nullptr);
    for (const auto& c : cases) {
        Set("LC_ALL", c.all);
        Set("LC_NUMERIC", c.numeric);
        Set("LANG", c.lang);
        EXPECT_EQ(NumberLocaleFromEnvironment().decimalSeparator, c.separator)
            << c.all.value_or("-") << " " << c.numeric.value_or("-") << " " << c.lang.value_or("-");
        EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), processLocale) << "the process's own locale";
    }
}

}  // namespace
}  // namespace quiremont
