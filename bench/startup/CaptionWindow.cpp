// A reference for the start-up benchmark: the bare window with one caption. The first
// text a Qt program shows reads fontconfig's configuration, loads a font and shapes
// the caption; this shows what that alone costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    QLabel caption("Number of Pages", &window);
    caption.move(10, 10);
    window.setWindowTitle("Caption");
    window.setFixedSize(515, 376);
    window.show();
    return QApplication::exec();
}
