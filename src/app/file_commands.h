#pragma once
// The file commands: New, Open, Save and Save As, the questions asked before
// each (save first? replace that name? save over a file changed on disk?),
// the recent-file picks and the exit's save question. Written without the
// toolkit, over UserDialogs and the Canvas interface, so that the core tests
// drive every question and answer with scripted dialogs and no window.
#include <string>

#include "log/app_state.h"
#include "log/file_identity.h"
#include "draw/canvas.h"
#include "draw/user_dialogs.h"

namespace pondrel {

// What the file commands need of the window around them.
class FileWindow {
public:
    virtual ~FileWindow() = default;
    // The caption after the file's title has changed.
    virtual void SetCaption() = 0;
    // The File menu's recent entries after the list has changed.
    virtual void RefreshRecentMenu() = 0;
    virtual void ShowMainDisplay() = 0;
    // The file information panel, opened for a new file.
    virtual void OpenFileInfo() = 0;
    // `text` in capitals as the caption shows it: every letter, by the
    // toolkit's case rules, not only the ASCII ones.
    virtual std::string UpperCase(const std::string& text) = 0;
    // Where the first Open or Save As dialog of a run starts.
    virtual std::string DefaultFolder() = 0;
};

class FileCommands {
public:
    // `canvas` shows the hourglass while a file is read or written.
    FileCommands(AppState& state, UserDialogs& dialogs, Canvas& canvas, FileWindow& window)
        : state_(state), dialogs_(dialogs), canvas_(canvas), window_(window) {}

    // The Yes/No/Cancel question before `action` throws the current file away.
    int AskToSave(const std::string& title, const std::string& action);
    void NewFile();
    // Open with its dialog, or the file a recent pick (OpenRecent) names.
    void OpenFile();
    // Save (askName false, unless the file has no name yet) or Save As;
    // true when the log was written.
    bool SaveFile(bool askName);
    // The exit's save question, then the recent-file list written: the
    // status to end with, or -1 when the exit stops and the program runs on.
    int Exit();

    // A pick from the recent files, or a file named at start, made the next
    // Open's file (no dialog); false when there is nothing to open.
    bool PickRecentEntry(int index);
    bool PickNamedFile(const std::string& path);

    // Where the next Open or Save As dialog starts: the folder of the last
    // file opened or saved in this run, else the window's default folder.
    std::string DialogFolder() const;

private:
    bool HandleSaveAnswer();  // false: the command must stop
    // The Save As dialog until a name is chosen that may be written; false
    // when the user cancels.
    bool ChooseSaveName();
    void Remember(const std::string& path, const FileIdentity& identity);

    AppState& state_;
    UserDialogs& dialogs_;
    Canvas& canvas_;
    FileWindow& window_;
    std::string lastFolder_;
    // The file last read or written here, as it was then: a save over it
    // first checks that no other program has changed it since.
    std::string knownPath_;
    FileIdentity knownIdentity_;
};

// The folder part of `path` made absolute against the working folder and
// cleaned of "." and ".." steps ("/" for a file at the root).
std::string FolderOf(const std::string& path);

}  // namespace pondrel
