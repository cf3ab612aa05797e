#pragma once

#include <QKeyEvent>
#include <QString>
#include <QStringList>

namespace quiremont {

// The characters a key press types, as the key filters of the fields see them. X11
// gives Delete the text "\x7f" and Tab "\t", but Delete edits the field and Tab moves
// the focus: neither types anything.
inline QString TypedText(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return {};
        default:
            return event.text();
    }
}

// Text that arrives in one piece from an input method (a dead key and its letter, a
// composed character) split into the characters the key filters judge one at a time.
inline QStringList CharactersOf(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() &&
                          text[i + 1].isLowSurrogate();
        characters.append(text.mid(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    return characters;
}

}  // namespace quiremont
