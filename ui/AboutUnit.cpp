#include "ui/AboutUnit.h"

namespace quiremont {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) { setWindowTitle("About"); }

void TAboutForm::FormCreate() {}

}  // namespace quiremont
