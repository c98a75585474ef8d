#pragma once
#include <QTextBrowser>
#include <string>

namespace pondrel {

// Shows the help file at its contents. Injected so tests can record calls.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents(const std::string& path) = 0;
};

// The program's own help window: a modeless browser over the HTML help
// file. A missing or unreadable file is reported inside the window.
class HelpWindow : public HelpViewer {
public:
    HelpWindow();
    ~HelpWindow() override;
    void ShowContents(const std::string& path) override;
    QTextBrowser& Browser() { return *browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace pondrel
