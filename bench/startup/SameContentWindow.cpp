// The floor for the start-up benchmark: a plain Qt window with what the main window has
// to show, and nothing of its own: the Tahoma file, the window icon from the program's
// icon file, and three tab pages of 40 controls, the second one current.
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QWidget>

namespace {

constexpr int kRows = 20;  // a caption and a field each

void FillPage(QWidget& page) {
    for (int row = 0; row < kRows; ++row) {
        const int x = row < kRows / 2 ? 10 : 260;
        const int y = 8 + (row % (kRows / 2)) * 27;
        auto* caption = new QLabel(QStringLiteral("Caption %1").arg(row), &page);
        caption->setGeometry(x, y + 3, 100, 13);
        auto* field = new QLineEdit(QStringLiteral("Edit1"), &page);
        field->setGeometry(x + 110, y, 88, 21);
    }
}

QIcon WindowIcon(const QString& file) {
    QIcon icon;
    QImageReader reader(file, "ico");
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        if (reader.size().width() <= 64) icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(WindowIcon(QStringLiteral(QUIREMONT_ICON_FILE)));
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QWidget window;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window.setFont(font);
    window.setWindowTitle(QStringLiteral("Same content"));
    window.setFixedSize(515, 376);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, 515, 316);
    for (const char* title : {"First", "Second", "Third"}) {
        auto* page = new QWidget;
        tabs->addTab(page, QString::fromLatin1(title));
        FillPage(*page);
    }
    tabs->setCurrentIndex(1);
    window.show();
    return QApplication::exec();
}
