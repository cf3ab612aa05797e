#pragma once

#include <QLineEdit>

#include <cstdint>

namespace quiremont {

class SpinButton;

// Our stand-in for the VCL sample TSpinEdit: the page-count field.
// Its value is its text read as an integer, or the minimum when the text is not one.
// Typing takes digits, "+", "-", the decimal separator and control characters other
// than Enter; any other character, Enter included, is refused with a beep, whether it
// comes from a key or from an input method. A key with Alt held types nothing. Text is
// not dropped onto it. Typed text may leave the range; it is brought back when the focus
// moves on, not when a menu opens over the field or another window is activated; text
// that is no integer (a number too long for one too) then shows the minimum it reads
// as. The arrows and the up and down keys step by 1 within the range. Every change of
// the text raises `changed`, whether typed or set.
class SpinEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr std::int32_t kMinimum = 100;
    static constexpr std::int32_t kMaximum = 500;

    explicit SpinEdit(QWidget* parent = nullptr);

    std::int32_t Value() const;
    // Shows `value` brought within the range.
    void SetValue(std::int64_t value);
    // The one character besides digits and signs that typing takes.
    void SetDecimalSeparator(const QString& separator);
    SpinButton* Arrows() const { return arrows_; }

signals:
    void changed();
    void characterRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Takes(const QString& typed) const;
    void Step(int by);

    SpinButton* arrows_;
    QString decimalSeparator_ = ".";
};

}  // namespace quiremont
