#pragma once

class QWidget;

namespace quiremont {

// Makes every label under `root` show its whole text: a label too small for its text in
// the font at hand grows away from its alignment, within its parent and its maximum
// width, and when that leaves no room its font shrinks until the text fits. A label
// showing a picture keeps its box.
void FitCaptions(QWidget& root);

}  // namespace quiremont
