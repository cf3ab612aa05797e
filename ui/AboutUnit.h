#pragma once

#include <QDialog>
#include <QByteArray>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Ui {
class TAboutForm;
}

namespace quiremont {

// The About window: the program's name with the running executable's file version, the
// program's picture, the notice, a line naming Qt and its licence (the program ships
// Qt's libraries), and three links that are only text. Created once,
// hidden, at start-up; exec() shows it modally, centred on its parent, with its captions
// fitted to the font at hand, until "&Ok" or the close control hides it again.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    // The creation handler, for the start-up's error-report rule: first the title from
    // the running executable's version record, then the picture from "Project1.ico" in
    // the working directory. Throws SystemError when the version cannot be read (the
    // title keeps its design text and no picture is loaded), FileOpenError when the
    // picture file cannot be opened and InvalidPicture when it holds no icon (the title
    // is then already set and the picture stays empty).
    void FormCreate();
    // The same with another executable's version record.
    void FormCreate(const std::filesystem::path& executable);

    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPictures();
    void UseTitleFont();
    void CentreOnOwner();
    bool ShowPictureForTheScreen();

    std::unique_ptr<Ui::TAboutForm> ui;
    QByteArray pictureFile_;  // Project1.ico as read at start-up
};

// "Project1.ico" exists but is not an icon that can be shown.
class InvalidPicture : public std::runtime_error {
public:
    explicit InvalidPicture(const std::string& fileName);
};

}  // namespace quiremont
