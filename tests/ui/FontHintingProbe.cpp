// Prints the hinting preference of the windows' font on the screens this run has
// (QT_QPA_PLATFORM, QT_SCALE_FACTOR), as a number of QFont::HintingPreference.

#include <QApplication>

#include <cstdio>

#include "ui/DefaultFont.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    std::printf("%d\n", static_cast<int>(quiremont::DefaultFont().hintingPreference()));
    return 0;
}
