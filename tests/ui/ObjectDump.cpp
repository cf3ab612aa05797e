/*
 * Turns a tree of Qt objects into lines of text that can be compared. DumpObjects settles the name
 * mapping and starts DumpTree, which walks the tree depth first and collects the fields of one
 * object in a list, filled by AddWidget and then AddKind, before joining them into a line. A root
 * that is a widget gets a closing line from TabOrder. The small formatters at the top give values
 * a fixed spelling.
 */
#include "tests/ui/ObjectDump.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace quiremont::test {
namespace {

QString Quoted(const QString& text) {
    QString escaped = text;
    // Backslashes go first; otherwise the ones added for quotes and newlines would be doubled.
    // Writing a newline as two characters keeps each object on one line.
    escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    return '"' + escaped + '"';
}

QString Rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Size(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

template <typename Enum>
QString EnumText(Enum value) {
    const QMetaEnum meta = QMetaEnum::fromType<Enum>();
    const QByteArray keys =
        meta.isFlag() ? meta.valueToKeys(int(value)) : QByteArray(meta.valueToKey(int(value)));
    return keys.isEmpty() ? QString::number(int(value)) : QString::fromLatin1(keys);
}

// The pixels of an icon at the size it is drawn, as a short digest.
QString IconText(const QIcon& icon, const QSize& size) {
    if (icon.isNull()) return QStringLiteral("none");
    // One fixed format makes equal pixels give equal bytes, whatever format the pixmap used. It
    // takes 4 bytes a pixel, so a row 16 pixels wide feeds 64 bytes to the digest.
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y) {
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                      image.width() * 4));
    }
    // The size is written too because the digest sees only a run of bytes: blank images of 8x2 and
    // 4x4 pixels would hash alike.
    return Size(image.size()) + ':' + QString::fromLatin1(digest.result().toHex().left(12));
}

QString PaletteText(const QPalette& palette) {
    const QPalette& usual = QApplication::palette();
    QStringList differing;
    const std::pair<QPalette::ColorGroup, const char*> groups[] = {
        {QPalette::Active, "Active"},
        {QPalette::Inactive, "Inactive"},
        {QPalette::Disabled, "Disabled"}};
    for (const auto& [group, groupName] : groups) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            const QColor colour = palette.color(group, role);
            // Skipping the application's own colours keeps lines short: an unchanged palette gives
            // an empty list, and an opaque red window background adds Active.Window=#ffff0000.
            if (colour == usual.color(group, role)) continue;
            differing << QStringLiteral("%1.%2=%3")
                             .arg(groupName, EnumText(role), colour.name(QColor::HexArgb));
        }
    }
    return differing.join(',');
}

void AddWidget(const QWidget& w, QStringList& f) {
    f << "geometry=" + Rect(w.geometry());
    // Size limits appear only when they differ from Qt's defaults, 0x0 and QWIDGETSIZE_MAX each
    // way.
    if (w.minimumSize() != QSize(0, 0)) f << "min=" + Size(w.minimumSize());
    if (w.maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        f << "max=" + Size(w.maximumSize());
    f << "font=" + Quoted(w.font().toString());
    f << "palette=[" + PaletteText(w.palette()) + ']';
    f << "roles=" + EnumText(w.backgroundRole()) + '/' + EnumText(w.foregroundRole());
    if (w.autoFillBackground()) f << "autofill";
    // The query takes a non-const object, hence the cast. It returns null for a widget without an
    // accessible interface, and the field is then left out.
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&w))) {
        f << "accessible=" + Quoted(a->text(QAccessible::Name)) + '/' +
                 Quoted(a->text(QAccessible::Description)) + '/' + EnumText(a->role());
    }
    if (!w.toolTip().isEmpty()) f << "tip=" + Quoted(w.toolTip());
    // Both states are written because a widget can be neither: after its shown parent is hidden, a
    // child reads visible=0 hidden=0.
    f << QStringLiteral("visible=%1 hidden=%2 enabled=%3")
             .arg(w.isVisible())
             .arg(w.isHidden())
             .arg(w.isEnabled());
    f << "focus=" + EnumText(w.focusPolicy());
    if (w.acceptDrops()) f << "drops";
}

// The casts are independent tests, not alternatives, so an object collects the fields of every
// class it inherits: a QLabel gets the frame fields and the label's, a QPushButton those of
// QAbstractButton and its own.
void AddKind(const QObject& o, QStringList& f) {
    if (const auto* frame = qobject_cast<const QFrame*>(&o)) {
        f << "frame=" + EnumText(frame->frameShape()) + '/' + EnumText(frame->frameShadow()) +
                 QStringLiteral("/%1/%2").arg(frame->lineWidth()).arg(frame->midLineWidth());
    }
    if (const auto* label = qobject_cast<const QLabel*>(&o)) {
        f << "text=" + Quoted(label->text()) << "align=" + EnumText(label->alignment());
        if (label->wordWrap()) f << "wrap";
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(&o)) {
        const QMargins m = field->textMargins();
        f << "text=" + Quoted(field->text()) << "align=" + EnumText(field->alignment())
          << QStringLiteral("readonly=%1 frame=%2 cursor=%3 maxlength=%4 margins=%5,%6,%7,%8")
                 .arg(field->isReadOnly())
                 .arg(field->hasFrame())
                 .arg(field->cursorPosition())
                 .arg(field->maxLength())
                 .arg(m.left())
                 .arg(m.top())
                 .arg(m.right())
                 .arg(m.bottom());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&o)) {
        f << "text=" + Quoted(button->text())
          << "icon=" + IconText(button->icon(), button->iconSize())
          << QStringLiteral("checkable=%1 checked=%2")
                 .arg(button->isCheckable())
                 .arg(button->isChecked());
    }
    if (const auto* push = qobject_cast<const QPushButton*>(&o)) {
        f << QStringLiteral("autodefault=%1 default=%2")
                 .arg(push->autoDefault())
                 .arg(push->isDefault());
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&o)) {
        f << QStringLiteral("current=%1").arg(tabs->currentIndex());
        for (int i = 0; i < tabs->count(); ++i) {
            f << QStringLiteral("tab%1=").arg(i) + Quoted(tabs->tabText(i)) + '/' +
                     IconText(tabs->tabIcon(i), tabs->iconSize()) + '/' +
                     Quoted(tabs->tabToolTip(i));
        }
    }
    // A layout is not a QWidget, so AddWidget never sees it and its geometry has to be written
    // here.
    if (const auto* layout = qobject_cast<const QLayout*>(&o)) {
        const QMargins m = layout->contentsMargins();
        f << QStringLiteral("margins=%1,%2,%3,%4 spacing=%5 geometry=")
                     .arg(m.left())
                     .arg(m.top())
                     .arg(m.right())
                     .arg(m.bottom())
                     .arg(layout->spacing()) +
                 Rect(layout->geometry());
    }
}

// Adds the object's own line before its children's, each level indented by two more spaces, so
// depth 2 starts with four. Siblings follow the order of children(), which means that creating or
// restacking them differently changes the dump.
void DumpTree(const QObject& o, int depth, const NameMapping& name, QStringList& lines) {
    QStringList f;
    f << QString(depth * 2, ' ') + QString::fromLatin1(o.metaObject()->className())
      << Quoted(name(o.objectName()));
    if (const auto* w = qobject_cast<const QWidget*>(&o)) AddWidget(*w, f);
    AddKind(o, f);
    lines << f.join(' ');
    for (const QObject* child : o.children()) DumpTree(*child, depth + 1, name, lines);
}

// The widgets Tab reaches, in the order it reaches them.
QString TabOrder(const QWidget& root, const NameMapping& name) {
    QStringList order;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to root,
    // and widgets outside root are dropped. The policy is tested by bit: StrongFocus contains
    // TabFocus and passes, ClickFocus does not.
    for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain()) {
        if (root.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            order << name(w->objectName());
    }
    return "tab order: " + order.join(' ');
}

}  // namespace

QStringList DumpObjects(const QObject& root, const NameMapping& name) {
    // Calling an empty std::function throws, so the identity stands in for a missing mapping. It
    // is a named local because mapping is a reference that must stay valid through both calls
    // below.
    const NameMapping same = [](const QString& n) { return n; };
    const NameMapping& mapping = name ? name : same;
    QStringList lines;
    DumpTree(root, 0, mapping, lines);
    // A root that is not a widget, such as a layout, has no focus chain, and its dump ends with
    // the tree.
    if (const auto* widget = qobject_cast<const QWidget*>(&root))
        lines << TabOrder(*widget, mapping);
    return lines;
}

}  // namespace quiremont::test
