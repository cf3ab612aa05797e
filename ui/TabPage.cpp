#include "ui/TabPage.h"

#include <QEvent>

#include "ui/DefaultFont.h"

namespace quiremont {

TabPage::TabPage(QWidget* parent) : QWidget(parent) {
    if (parent == nullptr) setFont(DefaultFont());
}

void TabPage::changeEvent(QEvent* event) {
    // An empty font sets nothing of its own; a window's font set later reaches the page.
    if (event->type() == QEvent::ParentChange && parentWidget() != nullptr) setFont(QFont());
    QWidget::changeEvent(event);
}

}  // namespace quiremont
