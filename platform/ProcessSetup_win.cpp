#include "platform/ProcessSetup.h"

namespace quiremont {

void SetUpProcess() {}

}  // namespace quiremont
