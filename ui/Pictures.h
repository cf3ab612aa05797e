#pragma once

namespace quiremont {

// Makes the windows' pictures (the ":/pictures" resource, and the About window's own
// resource when it has one) available. The ui library is static, so the linker would
// otherwise drop the resource data that nothing names. Safe to call more than once.
void RegisterPictures();

}  // namespace quiremont
