#pragma once
#include <QTextBrowser>
#include <QWidget>
#include <memory>
#include <string>

class QToolButton;

namespace pondrel {

// Shows the help file at its contents. Injected so tests can record calls.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents(const std::string& path) = 0;
};

// The program's own help window: a modeless browser over the HTML help file
// with Back, Forward and Contents (Alt+Left, Alt+Right, Alt+Home); Escape
// closes it. Links inside the file lead to their sections. A missing or
// unreadable file is reported inside the window.
class HelpWindow : public HelpViewer {
public:
    HelpWindow();
    ~HelpWindow() override;
    void ShowContents(const std::string& path) override;
    QWidget& Window();
    QTextBrowser& Browser();

private:
    void Build();
    std::unique_ptr<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace pondrel
