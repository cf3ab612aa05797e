#pragma once

#include <QWidget>

namespace quiremont {

// A tab page of the window designs. uic builds a page before the tabs take it, so
// without a font of its own its controls would be laid out first in the application's
// font and again in the window's. It has the windows' font until it has a parent, and
// from then on inherits its parent's, as every other control does.
class TabPage : public QWidget {
    Q_OBJECT
public:
    explicit TabPage(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace quiremont
