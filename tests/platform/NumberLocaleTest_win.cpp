// The decimal separator of the user's locale, which Wine takes from the Unix locale it
// starts in: tests/platform/CMakeLists.txt runs this under a "," and a "." locale and
// names the separator expected.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/NumberLocale.h"

namespace quiremont {
namespace {

TEST(WindowsNumberLocale, IsTheUsersDecimalSeparator) {
    const char* expected = std::getenv("QUIREMONT_EXPECTED_SEPARATOR");
    ASSERT_NE(expected, nullptr) << "run by ctest, which names the separator";
    EXPECT_EQ(NumberLocaleFromEnvironment().decimalSeparator, expected);
}

}  // namespace
}  // namespace quiremont
