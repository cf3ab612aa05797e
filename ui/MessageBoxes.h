#pragma once

#include <QString>

class QWidget;

namespace quiremont {

// The modal message boxes the windows and the error-report rule show. Handed to them so
// that tests can answer the boxes without a person.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Each shows one box with one OK button, owned by `owner` (may be null), and returns
    // when it has been dismissed.
    virtual void Error(QWidget* owner, const QString& caption, const QString& text) = 0;
    virtual void Warning(QWidget* owner, const QString& caption, const QString& text) = 0;
};

// Real QMessageBox boxes. Each box's kind, caption and text also go to stderr, one line
// per box, so that a script driving the executable can see which boxes it showed:
//   error: Quiremont: Range check error.
class QtMessageBoxes final : public MessageBoxes {
public:
    void Error(QWidget* owner, const QString& caption, const QString& text) override;
    void Warning(QWidget* owner, const QString& caption, const QString& text) override;
};

}  // namespace quiremont
