#pragma once
// Stand-ins for the window's outside world in the benchmarks.
#include <optional>
#include <string>

#include "print_page.h"
#include "user_dialogs.h"

namespace pondrel::bench {

// Answers every question with OK and every file dialog with Cancel.
class QuietDialogs : public UserDialogs {
public:
    int MessageBox(const std::string&, const std::string&, int) override { return IdOk; }
    std::optional<std::string> OpenFileName(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogSpec&) override { return std::nullopt; }
};

// Refuses every print job.
class NoPrinter : public PrintTarget {
public:
    PrintPage* BeginJob(const std::string&, std::string&) override { return nullptr; }
    void FinishJob() override {}
};

}  // namespace pondrel::bench
