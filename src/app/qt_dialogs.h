#pragma once
#include <QCursor>
#include <QWidget>
#include <memory>
#include <vector>

#include "draw/user_dialogs.h"

class QFileDialog;

namespace pondrel {

// While the user is asked something the pointer is the normal arrow,
// whatever work has put up the hourglass; that pointer comes back after.
class NormalPointer {
public:
    NormalPointer();
    ~NormalPointer();
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    std::vector<QCursor> lifted_;  // innermost first
};

// The Open, Save As and Print to PDF dialogs alike, made ready to show.
// Their entries' icons and types come from the names alone: no file is
// read to choose them.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogSpec& spec, bool save);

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
