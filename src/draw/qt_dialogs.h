#pragma once
#include <QWidget>

#include "user_dialogs.h"

namespace pondrel {

// Message boxes and file dialogs on QMessageBox and QFileDialog. The only
// place in the program where those classes are used.
class QtDialogs : public UserDialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    int MessageBox(const std::string& text, const std::string& title, int code) override;
    std::optional<std::string> OpenFileName(const FileDialogSpec& spec) override;
    std::optional<std::string> SaveFileName(const FileDialogSpec& spec) override;

private:
    QWidget* parent_;
};

}  // namespace pondrel
