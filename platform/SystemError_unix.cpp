/*
 * Composes the message from the errno value and its generic-category text, keeping the number for
 * callers.
 */
#include <system_error>

#include "platform/SystemError.h"

namespace quiremont {

SystemError::SystemError(int code)
    : std::runtime_error("System Error.  Code: " + std::to_string(code) + ".\n" +
                         std::generic_category().message(code)),
      code_(code) {}

}  // namespace quiremont
