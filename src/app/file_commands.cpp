#include "app/file_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "log/atomic_file.h"
#include "draw/command_codes.h"
#include "log/file_names.h"
#include "log/message_text.h"
#include "log/weight_file.h"

namespace pondrel {

namespace {

// The save dialog asks before a file it sees is replaced; a name that is a
// link leading nowhere (or nowhere the dialog may look) it takes for a new
// name. Such a name gets the same question here; "" when none is needed.
std::string ReplaceQuestion(const std::string& path) {
    struct stat entry {
    }, followed{};
    if (lstat(path.c_str(), &entry) != 0 || stat(path.c_str(), &followed) == 0) return {};
    std::string what = Escaped(WithoutFolder(path)) + " already exists";
    if (S_ISLNK(entry.st_mode)) {
        std::string link(4096, '\0');
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        link.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        what += ": it is a link to " + Escaped(link);
    }
    return JoinSentences({what, "Do you want to replace it?"});
}

// `name` is the file's name as the caption shows it, in capitals.
std::string ChangedOnDiskQuestion(const std::string& name) {
    return Escaped(name) + " was changed on disk since it was opened. Save over it?";
}

// Whether `path` names an existing file, through any links.
bool Exists(const std::string& path) {
    struct stat followed {};
    return stat(path.c_str(), &followed) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path full = fs::absolute(fs::path(path), error);
    if (error) full = fs::path(path);
    std::string clean = full.lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    const std::string folder = fs::path(clean).parent_path().string();
    return folder.empty() ? clean : folder;
}

int FileCommands::AskToSave(const std::string& title, const std::string& action) {
    return dialogs_.MessageBox("Do you want to save the current file before you " + action, title,
                               MbYesNoCancelQuestion);
}

bool FileCommands::HandleSaveAnswer() {
    switch (state_.SaveAnswer) {
        // A Yes whose save did not happen stops the command like Cancel, so
        // the unsaved data are never thrown away.
        case IdYes: return SaveFile(false);
        case IdCancel: return false;
        default: return true;
    }
}

void FileCommands::NewFile() {
    state_.SaveAnswer = 1;
    if (!state_.doc.Saved) {
        state_.SaveAnswer = static_cast<std::int16_t>(AskToSave("New Weight File", "start a new file?"));
        if (!HandleSaveAnswer()) {
            window_.ShowMainDisplay();
            return;
        }
    }
    state_.doc.Saved = false;
    state_.CurrentView = CmdNew;
    state_.doc.FileTitle = "NEW";
    window_.SetCaption();
    window_.OpenFileInfo();
}

void FileCommands::OpenFile() {
    state_.CurrentView = -1;
    state_.SaveAnswer = 1;
    if (!state_.doc.Saved) {
        state_.SaveAnswer = static_cast<std::int16_t>(AskToSave("Open Weight File", "open another file?"));
        if (!HandleSaveAnswer()) {
            state_.OpenRecent = false;
            return;
        }
    }
    std::string chosen;
    if (!state_.OpenRecent) {
        FileDialogSpec spec;
        spec.title = "Open Weight File";
        spec.filter = "Weight Files (*.wyw)";
        spec.initialName = "*.wyw";
        spec.fileMustExist = true;
        spec.folder = DialogFolder();
        const auto name = dialogs_.OpenFileName(spec);
        if (!name) return;
        chosen = *name;
    } else {
        chosen = state_.RecentPick;
    }
    state_.OpenRecent = false;
    const OpenTarget target = OpenNameHandling(chosen);

    // Read into a copy: the current log is replaced only by a complete file.
    auto copy = std::make_unique<WeightLog>();
    FileIdentity read;
    for (;;) {
        *copy = state_.log;
        FileResult r;
        {
            Hourglass wait(canvas_);
            r = ReadWeightFile(target.path, *copy, &read);
        }
        if (r) break;
        if (dialogs_.MessageBox(r.error, "File Open Error", MbRetryCancelStop) != IdRetry) return;
    }
    state_.log = *copy;
    state_.doc.FilePath = target.path;
    state_.doc.FileTitle = target.title;
    window_.SetCaption();
    Remember(target.path, read);
}

bool FileCommands::ChooseSaveName() {
    std::string chosen;
    for (;;) {
        FileDialogSpec spec;
        spec.title = "Save Weight File As";
        spec.filter = "Weight Files (*.wyw)";
        spec.initialName = state_.doc.FileTitle + ".wyw";
        spec.defaultSuffix = "wyw";
        spec.confirmReplace = true;
        spec.folder = DialogFolder();
        const auto name = dialogs_.SaveFileName(spec);
        if (!name) return false;
        chosen = WithDefaultExtension(*name);
        const std::string question = ReplaceQuestion(chosen);
        if (question.empty()) break;
        // No chooses another name, as in the dialog's own question.
        const int answer = dialogs_.MessageBox(question, "Save Weight File As", MbYesNoCancelQuestion);
        if (answer == IdYes) break;
        if (answer != IdNo) return false;
    }
    state_.doc.FilePath = chosen;
    state_.doc.FileTitle = SavedTitle(state_.doc.FilePath);
    window_.SetCaption();
    return true;
}

bool FileCommands::SaveFile(bool askName) {
    state_.CurrentView = -1;
    if ((askName || state_.doc.FileTitle == "NEW") && !ChooseSaveName()) return false;
    const std::string& path = state_.doc.FilePath;
    const bool existed = Exists(path);
    FileIdentity saved;
    SaveOptions options;
    options.saved = &saved;
    // Another program's change to the file since it was opened or saved
    // here is not overwritten unseen.
    if (path == knownPath_) options.expected = knownIdentity_;
    FileResult r;
    {
        Hourglass wait(canvas_);
        r = WriteWeightFile(path, state_.log, options);
    }
    if (r.changedOnDisk) {
        if (dialogs_.MessageBox(ChangedOnDiskQuestion(window_.UpperCase(WithoutFolder(path))), "Save Weight File",
                                MbYesNoCancelQuestion) != IdYes) {
            state_.doc.Saved = false;
            return false;
        }
        options.expected = {};
        Hourglass wait(canvas_);
        r = WriteWeightFile(path, state_.log, options);
    }
    if (!r) {
        state_.doc.Saved = false;
        dialogs_.MessageBox(JoinSentences({r.error, FileLeftByFailedSave(r, existed),
                                           "Your data are still here; save them under "
                                           "another name or in another folder"}),
                            "File Save Error", MbOk);
        return false;
    }
    if (!r.warning.empty()) dialogs_.MessageBox(r.warning, "Save Weight File", MbOk);
    Remember(path, saved);
    return true;
}

// After a file was read or written: it heads the recent files, is the one
// a later save checks against, and its folder is where the dialogs start.
void FileCommands::Remember(const std::string& path, const FileIdentity& identity) {
    knownPath_ = path;
    knownIdentity_ = identity;
    RFile_Update(state_.recent, path);
    window_.RefreshRecentMenu();
    state_.doc.Saved = true;
    lastFolder_ = FolderOf(path);
}

int FileCommands::Exit() {
    state_.CurrentView = -1;
    state_.SaveAnswer = 1;
    if (!state_.doc.Saved) {
        state_.SaveAnswer = static_cast<std::int16_t>(AskToSave("Exit Pondrel", "exit?"));
        if (!HandleSaveAnswer()) return -1;
    }
    const std::string iniPath = JoinPath(state_.StartDir, "weight.ini");
    if (FileResult r = SaveRecentFiles(iniPath, state_.recent); !r) {
        dialogs_.MessageBox(JoinSentences({r.error,
                                           "The list of recent files is not kept; to keep it "
                                           "next time, make sure Pondrel may write that file"}),
                            "Exit Pondrel", MbOk);
        return 1;
    }
    return 0;
}

bool FileCommands::PickRecentEntry(int index) {
    if (index < 0 || index >= state_.recent.RecentCount) return false;
    return PickNamedFile(state_.recent.RecentFile[index]);
}

bool FileCommands::PickNamedFile(const std::string& path) {
    if (path.empty()) return false;
    state_.RecentPick = path;
    state_.OpenRecent = true;
    return true;
}

std::string FileCommands::DialogFolder() const { return lastFolder_.empty() ? window_.DefaultFolder() : lastFolder_; }

}  // namespace pondrel
