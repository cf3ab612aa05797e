/*
 * Builds the message once, in the text constructor; the code constructor delegates to it after
 * translating the errno value through the generic category.
 */
#include "platform/SystemError.h"

#include <system_error>

namespace quiremont {

FileOpenError::FileOpenError(const std::string& fileName, int code)
    : FileOpenError(fileName, std::generic_category().message(code)) {}

FileOpenError::FileOpenError(const std::string& fileName, const std::string& reason)
    : std::runtime_error("Cannot open file \"" + fileName + "\". " + reason) {}

}  // namespace quiremont
