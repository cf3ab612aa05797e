#pragma once

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>
#include <QStringList>

namespace quiremont {

// Whether a key that would type text is pressed with Alt held: a shortcut, not a
// character typed into the field. AltGr, which types characters such as "€" or "@" on
// many layouts, arrives without Alt (or, on some systems, as Ctrl with Alt) and types.
inline bool IsAltShortcut(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) &&
           !held.testFlag(Qt::GroupSwitchModifier) && !event.text().isEmpty();
}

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
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        characters.append(text.mid(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    return characters;
}

// Leaves in what an input method commits only the characters `takes` accepts, judged one
// at a time as if typed; true when it refused any.
template <typename Takes>
bool KeepComposedCharacters(QInputMethodEvent& event, Takes takes) {
    const QString committed = event.commitString();
    QString kept;
    for (const QString& character : CharactersOf(committed)) {
        if (takes(character)) kept += character;
    }
    if (kept == committed) return false;
    event.setCommitString(kept, event.replacementStart(), event.replacementLength());
    return true;
}

}  // namespace quiremont
