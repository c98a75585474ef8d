/*
 * Answers message boxes and file dialogs from queues, first recording each request so that tests
 * can check it.
 */
#include "scripted_dialogs.h"

namespace pondrel::testing {

int ScriptedDialogs::MessageBox(const std::string& text, const std::string& title, int code) {
    messages.push_back({text, title, code});
    // Runs before the queue is examined, so the callback can still add the answer. Its argument
    // refers into messages and may become invalid once another message is recorded.
    if (whileShown) whileShown(messages.back());
    if (answers.empty()) {
        if (code == MbOk) return IdOk;
        ++unexpected;
        return IdCancel;
    }
    int a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedDialogs::OpenFileName(const FileDialogSpec& spec) {
    openSpecs.push_back(spec);
    // An empty queue looks like a Cancel to the caller and is not counted in unexpected.
    if (openNames.empty()) return std::nullopt;
    auto n = openNames.front();
    openNames.pop_front();
    return n;
}

std::optional<std::string> ScriptedDialogs::SaveFileName(const FileDialogSpec& spec) {
    saveSpecs.push_back(spec);
    if (saveNames.empty()) return std::nullopt;
    auto n = saveNames.front();
    saveNames.pop_front();
    return n;
}

}  // namespace pondrel::testing
