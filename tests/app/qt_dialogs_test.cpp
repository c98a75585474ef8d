// The program's own message boxes and file dialogs, as the user gets them:
// a box shows its whole title, and a file dialog never reads a file to
// choose its icon or type, so no file (a pipe, a device, a file under
// /proc) can hold the dialog up.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "draw/canvas_widget.h"
#include "app/qt_dialogs.h"

namespace pondrel {
namespace {

struct TitleCase {
    const char* text;
    const char* title;
    int code;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.title; }

class TitleWidthTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleWidthTest, ABoxIsAtLeastAsWideAsItsTitleAndTheTitleBarsButtons) {
    const TitleCase& c = GetParam();
    QWidget owner;
    QtDialogs dialogs(&owner);
    int width = 0;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        title = box->windowTitle();
        box->buttons().first()->click();
    });
    dialogs.MessageBox(c.text, c.title, c.code);
    EXPECT_EQ(title, c.title);
    // Title bars set their captions in the system font, often bold; beside
    // it sit the window's icon and three buttons, each about a line high.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    EXPECT_GE(width, fm.horizontalAdvance(title) + 4 * fm.height()) << width;
}

INSTANTIATE_TEST_SUITE_P(MessageBoxes, TitleWidthTest,
                         ::testing::Values(TitleCase{"No weight values found.", "No Plot Generated", MbOk},
                                           TitleCase{"No weight values found.", "No Analysis Generated", MbOk},
                                           TitleCase{"Gone.",
                                                     "A title much longer than the one line of text in its box", MbOk},
                                           TitleCase{"x", "Open Weight File", MbRetryCancelStop},
                                           TitleCase{"Do you want to save the current file before you exit?",
                                                     "Exit Pondrel", MbYesNoCancelQuestion}),
                         [](const ::testing::TestParamInfo<TitleCase>& p) { return "Case" + std::to_string(p.index); });

// The model behind the dialog makes a file's entry (its icon and its type)
// when the user types its path, at once, on the program's one thread.
TEST(FileDialogs, NeverReadAFileToChooseItsIconOrType) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A pipe that no one writes: reading it waits for ever.
    ASSERT_EQ(mkfifo(dir.filePath("pipe").toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.filePath("pipe.pdf").toLocal8Bit().constData(), 0600), 0);
    // A name that says nothing, with contents that say PDF.
    QFile notes(dir.filePath("notes"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< >>\nendobj\n");
    notes.close();

    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        FileDialogSpec spec;
        spec.title = save ? "Save Weight File As" : "Open Weight File";
        spec.filter = "Weight Files (*.wyw)";
        spec.folder = dir.path().toStdString();
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, spec, save);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex typed = model->index(dir.filePath("notes"));
        ASSERT_TRUE(typed.isValid());
        EXPECT_NE(model->type(typed), "PDF document");
        EXPECT_FALSE(model->fileIcon(typed).isNull());
        for (const char* pipe : {"pipe", "pipe.pdf"}) {
            const QModelIndex p = model->index(dir.filePath(pipe));
            ASSERT_TRUE(p.isValid()) << pipe;
            (void)model->type(p);
            (void)model->fileIcon(p);
        }
        // A type still comes from the name.
        QFile named(dir.filePath("plan.pdf"));
        ASSERT_TRUE(named.open(QIODevice::WriteOnly));
        named.close();
        EXPECT_EQ(model->type(model->index(dir.filePath("plan.pdf"))), "PDF document");
    }
}

TEST(NormalPointer, LiftsTheHourglassWhileTheUserIsAskedAndPutsItBack) {
    CanvasWidget canvas;
    {
        Hourglass reading(canvas);
        Hourglass printing(canvas);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        {
            const NormalPointer asking;
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // both popped, none left over
}

}  // namespace
}  // namespace pondrel
