#pragma once

#include <QDialog>

namespace quiremont {

// The About window. Placeholder until the real design lands.
class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    // Fills in the version and the picture; throws on failure (reported by the caller).
    void FormCreate();
};

}  // namespace quiremont
