// The main window started over a real temporary folder, with the dialogs, the
// printer and the help viewer standing in for the desktop, and what the tests
// of the window ask of it: its controls by name, its menus, its caption.
#pragma once
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frm_weight.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

namespace pondrel {

struct RecordingHelp : HelpViewer {
    std::vector<std::string> paths;
    void ShowContents(const std::string& path) override { paths.push_back(path); }
};

inline std::string ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(PONDREL_DATA "/table.dat", In("table.dat")));
    }
    QString In(const QString& name) const { return dir.filePath(name); }
    std::string Path(const QString& name) const { return In(name).toStdString(); }

    FrmWeight& Start(const std::string& openAtStart = "") {
        w = std::make_unique<FrmWeight>(AppEnvironment{dir.path().toStdString(), 6, 15, 2024, dialogs, printer, help,
                                                       [this](int s) { quits.push_back(s); }, openAtStart});
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return *w;
    }
    // Started with weights on the plan's first and third day: every panel opens.
    FrmWeight& StartWithWeights() {
        FrmWeight& f = Start();
        f.State().log.Weights[1] = 171;
        f.State().log.Weights[3] = 169.5;
        f.State().log.ComputePlanSpan();
        return f;
    }
    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    void Trigger(const char* name) const { Action(name)->trigger(); }

    // What the File menu shows, separators as "-".
    std::vector<std::string> FileMenu() const {
        std::vector<std::string> items;
        for (QAction* a : Find<QMenu>("mnuFile")->actions())
            if (a->isVisible()) items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return items;
    }
    bool MenusVisible() const {
        for (const char* m : {"mnuFile", "mnuOpt", "mnuHelp"})
            if (!Find<QMenu>(m)->menuAction()->isVisible()) return false;
        return true;
    }
    bool MainDisplayUp() const {
        return w->State().CurrentView == -1 && Find("Toolbar")->isVisible() && MenusVisible();
    }
    // Unsaved changes as an edit would leave them.
    void MakeUnsaved(double startWeight = 182) {
        w->State().log.StartWeight = startWeight;
        w->State().doc.Saved = false;
    }
    // For a check that nothing more follows: the event loop runs 20 ms, so
    // whatever the window queued has had its turn, however many steps.
    static void LetQueuedStepsRun() { QTest::qWait(20); }
    // The preparing after the first paint is done (the wait cursor loaded).
    bool FirstOpeningPrepared() const { return w->FirstOpeningPrepared(); }
    std::string Caption() const { return w->windowTitle().toStdString(); }
    void MoveOver(QWidget* target, QPoint at = {3, 3}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }

    QTemporaryDir dir;
    testing::ScriptedDialogs dialogs;
    testing::RecordingPrintTarget printer;
    RecordingHelp help;
    std::vector<int> quits;
    std::unique_ptr<FrmWeight> w;
};

}  // namespace pondrel
