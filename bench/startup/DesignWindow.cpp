// A reference for the start-up benchmark: the main window's Designer form and nothing
// else, in Qt's default font. No price list, About window, pictures or fitting: what
// Qt itself takes to build and show the design's controls.
#include <QApplication>
#include <QWidget>

#include "ui_MainUnit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    Ui::TMainForm form;
    form.setupUi(&window);
    window.setWindowTitle("Design");
    window.setFixedSize(window.size());
    window.show();
    return QApplication::exec();
}
