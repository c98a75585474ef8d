#pragma once
#include <optional>
#include <string>

namespace pondrel {

// Message-box button-and-icon codes and answers.
enum MsgCode : int {
    MbOk = 0,                    // OK only
    MbRetryCancelStop = 21,      // Retry, Cancel, stop icon
    MbYesNoCancelQuestion = 35,  // Yes, No, Cancel, question icon
    MbOkCancelExclamation = 49,  // OK, Cancel, exclamation icon
};
enum MsgAnswer : int { IdOk = 1, IdCancel = 2, IdRetry = 4, IdYes = 6, IdNo = 7 };

struct FileDialogSpec {
    std::string title;
    std::string filter;         // "Weight Files (*.wyw)"
    std::string initialName;    // "*.wyw", "NEW.wyw"
    std::string defaultSuffix;  // "wyw" or ""
    std::string folder;         // start folder; "" = current
    bool fileMustExist = false;
    bool confirmReplace = false;
};

// Everything modal the program asks the user; scripted in tests.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual int MessageBox(const std::string& text, const std::string& title, int code) = 0;
    // nullopt on Cancel.
    virtual std::optional<std::string> OpenFileName(const FileDialogSpec& spec) = 0;
    virtual std::optional<std::string> SaveFileName(const FileDialogSpec& spec) = 0;
};

// Asks no one: every question is answered OK and every file dialog
// cancelled (the benchmarks, a run without a window).
class QuietDialogs : public UserDialogs {
public:
    int MessageBox(const std::string&, const std::string&, int) override { return IdOk; }
    std::optional<std::string> OpenFileName(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogSpec&) override { return std::nullopt; }
};

}  // namespace pondrel
