#pragma once

#include <QKeyEvent>
#include <QString>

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

}  // namespace quiremont
