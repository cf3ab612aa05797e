#pragma once

#include <QObject>

class QLineEdit;

namespace quiremont {

// Lets a field too narrow for its text show the whole of it: hovering over the field
// shows the text as a tooltip, and a text that fits shows none. The fields keep the
// sizes their design gives them.
class WholeTextTips : public QObject {
public:
    using QObject::QObject;

    void Watch(QLineEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quiremont
