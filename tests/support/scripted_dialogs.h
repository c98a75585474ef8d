#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "draw/user_dialogs.h"

namespace pondrel::testing {

struct ShownMessage {
    std::string text, title;
    int code = 0;
};

// Dialogs that answer from queues and record what they were asked. An
// unexpected message box (empty queue) records a failure and answers
// Cancel (or OK for code 0); an unexpected file dialog answers Cancel.
class ScriptedDialogs : public UserDialogs {
public:
    int MessageBox(const std::string& text, const std::string& title, int code) override;
    std::optional<std::string> OpenFileName(const FileDialogSpec& spec) override;
    std::optional<std::string> SaveFileName(const FileDialogSpec& spec) override;

    std::deque<int> answers;                           // message-box answers
    std::deque<std::optional<std::string>> openNames;  // nullopt = Cancel
    std::deque<std::optional<std::string>> saveNames;

    // Runs while a message box is up, before it is answered: a test looks
    // at the window behind it there.
    std::function<void(const ShownMessage&)> whileShown;

    std::vector<ShownMessage> messages;
    std::vector<FileDialogSpec> openSpecs, saveSpecs;
    int unexpected = 0;  // message boxes shown with no scripted answer
};

}  // namespace pondrel::testing
