#pragma once
// Stand-ins for the window's outside world in the benchmarks.
#include <optional>
#include <string>

#include "user_dialogs.h"

namespace pondrel::bench {

// Answers every question with OK and every file dialog with Cancel.
class QuietDialogs : public UserDialogs {
public:
    int MessageBox(const std::string&, const std::string&, int) override { return IdOk; }
    std::optional<std::string> OpenFileName(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogSpec&) override { return std::nullopt; }
};

}  // namespace pondrel::bench
