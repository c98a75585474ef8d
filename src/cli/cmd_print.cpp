// pondrel-cli print: the printouts of the Print buttons into a PDF file, or
// a panel as the screen shows it into a PNG picture. No display is needed:
// main puts Qt on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "analysis/analysis_panel.h"
#include "log/app_state.h"
#include "draw/canvas_widget.h"
#include "cli/commands.h"
#include "panels/editor_panel.h"
#include "plots/plot_panel.h"
#include "draw/print_job.h"
#include "cli/printouts.h"
#include "draw/qt_print_page.h"

namespace pondrel::cli {

namespace {

// Message boxes of the panels answered at once; what they said is kept.
class HeardDialogs : public QuietDialogs {
public:
    // Keeps the text and leaves the answer to QuietDialogs. Each new message replaces the one
    // before, so the last one is what WritePng can quote when a panel does not open.
    int MessageBox(const std::string& text, const std::string& title, int code) override {
        said = text;
        return QuietDialogs::MessageBox(text, title, code);
    }
    // Empty as long as no message box was asked for.
    std::string said;
};

// The print target writes to a named file in both cases. For "-" that is a file in a temporary
// folder, which is copied to io.out once the printing has succeeded.
void WritePdf(const PrintoutJob& job, const std::string& path, CliIo& io) {
    HeardDialogs dialogs;
    // Deletes its folder when it goes out of scope, so it has to live until the file has been read
    // back. It is made for a named path too, but its validity matters only for "-".
    QTemporaryDir temp;
    const bool toStdout = path == "-";
    if (toStdout && !temp.isValid()) Fail("no temporary folder for the PDF file");
    const std::string file = toStdout ? temp.filePath("printout.pdf").toStdString() : path;
    QtPrintTarget target(dialogs, QFileInfo(QString::fromStdString(file)).absolutePath().toStdString());
    target.SetPdfOutput(file);
    std::string error;
    // PrintPages can fail and leave the error text empty; that case gets its own wording, so that
    // the message does not end at the colon.
    if (!PrintPages(target, job.documentName, job.pages, error))
        Fail("the printout was not made: " + (error.empty() ? std::string("the PDF file was not begun") : error));
    if (toStdout) {
        QFile f(QString::fromStdString(file));
        if (!f.open(QIODevice::ReadOnly)) Fail("the PDF file could not be read back");
        const QByteArray bytes = f.readAll();
        // Written by length, because a PDF can hold zero bytes that would end a C string.
        io.out.write(bytes.constData(), bytes.size());
        io.out.flush();
    }
}

// The panel of the printout, opened and painted on a canvas of `size` as
// the window would show it (controls included).
void WritePng(Printout kind, const Plan& plan, const StdTableData& table, const QSize& size, const std::string& path,
              CliIo& io) {
    // The canvas is a widget, and Qt needs a QApplication for those. The cast gives null when
    // there is no application object or only a plainer kind of one.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        Fail("pictures need the widgets; run pondrel-cli print as a program");
    AppState state;
    state.log = plan.log;
    state.doc.FileTitle = plan.title;
    state.table = table;
    // Today's date is taken from io and replaces whatever the loaded log holds, so the panel sees
    // the day that the caller supplies.
    state.log.TodayMonth = io.today.month();
    state.log.TodayDay = io.today.day();
    state.log.TodayYear = io.today.year();
    HeardDialogs dialogs;
    QtPrintTarget printer(dialogs, QDir::currentPath().toStdString());
    CanvasWidget canvas;
    // Lets show() make the widget visible to Qt, with its events and layout, without putting a
    // window on a screen.
    canvas.setAttribute(Qt::WA_DontShowOnScreen);
    canvas.resize(size);
    canvas.show();
    // Delivers the events of resize and show now, before the canvas signals are connected to the
    // paint rule below.
    QCoreApplication::processEvents();

    const int code = kind == Printout::Listing      ? CmdEdit
                     : kind == Printout::WeightPlot ? CmdWeightPlot
                     : kind == Printout::GoalPlot   ? CmdGoalPlot
                                                    : CmdAnalysis;
    // The callback sets CurrentView to -1, which is how the test after Open recognises a panel
    // that did not stay open.
    PanelContext ctx{state, canvas, dialogs, printer, [&state] { state.CurrentView = -1; }};
    // Declared after the state, canvas, dialogs and printer it works with, so it is destroyed
    // before them.
    std::unique_ptr<Panel> panel;
    if (code == CmdEdit) panel = std::make_unique<EditorPanel>(ctx);
    else if (code == CmdAnalysis) panel = std::make_unique<AnalysisPanel>(ctx);
    else panel = std::make_unique<PlotPanel>(ctx);
    // The window's repaint rule, for this one view.
    auto paint = [&] {
        // While PaintReady is 0, a request only sets it to 1 and draws nothing; the next one
        // paints. Requests are also ignored once the panel has given up the view.
        if (state.PaintReady == 0) {
            state.PaintReady = 1;
            return;
        }
        if (state.CurrentView == code) panel->Paint();
    };
    QObject::connect(&canvas, &CanvasWidget::paintRequested, &canvas, paint);
    QObject::connect(&canvas, &CanvasWidget::resized, &canvas, paint);
    // Set before Open, because the callback may run during it; setting the view afterwards would
    // overwrite the -1 and hide the failure.
    state.CurrentView = static_cast<std::int16_t>(code);
    state.CurrentCommand = static_cast<std::int16_t>(code);
    panel->Open(code);
    QCoreApplication::processEvents();
    if (state.CurrentView != code)
        FailWith({dialogs.said.empty() ? std::string("The panel did not open") : dialogs.said},
                 "Record weights first, e.g. with pondrel-cli import");
    // Asked for explicitly, since the rule above may have spent an earlier request on setting
    // PaintReady. The events are then processed and the canvas flushed before the picture is
    // taken.
    canvas.RequestPaint();
    QCoreApplication::processEvents();
    canvas.FlushNow();
    const QImage picture = canvas.grab().toImage();
    if (!picture.save(QString::fromStdString(path), "PNG")) Fail("cannot write the picture " + path);
}

}  // namespace

// The ending of the output name picks the way out: .png goes to WritePng, while .pdf and "-" go
// through MakePrintout and WritePdf. Options that do not fit together are refused before the table
// and the plan are loaded.
int CmdPrint(const QStringList& args, CliIo& io) {
    CommandLine cl("print", "PLAN.wyw --listing|--weight-plot|--goal-plot|--analysis -o OUT.pdf|OUT.png [--size WxH]",
                   "Makes the printout of a Print button into a PDF file, with the same lines as the\n"
                   "window prints; -o OUT.png draws that panel as the screen shows it instead.");
    cl.parser.addOptions({
        {"listing", "The weight listing of the editor: every plan day, two columns a page."},
        {"weight-plot", "The weight plot."},
        {"goal-plot", "The goal plot."},
        {"analysis", "The weight and calorie analysis."},
        {{"o", "output"}, "OUT.pdf (- for standard output) or OUT.png.", "OUT"},
        {"size", "Size of the picture in pixels (default 1280x700).", "WxH"},
    });
    AddTableOption(cl);
    if (!cl.Parse(args, io.out, 1, 1)) return kDone;
    // Gathering the choices lets one size test catch both none and several; with exactly one,
    // front() is the printout wanted.
    std::vector<Printout> kinds;
    if (cl.Has("listing")) kinds.push_back(Printout::Listing);
    if (cl.Has("weight-plot")) kinds.push_back(Printout::WeightPlot);
    if (cl.Has("goal-plot")) kinds.push_back(Printout::GoalPlot);
    if (cl.Has("analysis")) kinds.push_back(Printout::Analysis);
    if (kinds.size() != 1) BadUsage("give one of --listing, --weight-plot, --goal-plot and --analysis");
    if (!cl.Has("output")) BadUsage("give the output file with -o OUT.pdf or -o OUT.png (- for standard output)");
    const std::string out = cl.Value("output");
    // Only this copy is lower case, so OUT.PNG is accepted and the file still gets its name as
    // typed.
    const QString lower = QString::fromStdString(out).toLower();
    const bool png = lower.endsWith(".png");
    if (!png && !lower.endsWith(".pdf") && out != "-")
        BadUsage("-o takes a file ending in .pdf or .png, or - for a PDF on standard output");
    QSize size(1280, 700);
    if (cl.Has("size")) {
        // Two to five digits on each side, so toInt cannot overflow; 1920x1080 gives a width of
        // 1920 and a height of 1080.
        static const QRegularExpression re(R"(^(\d{2,5})x(\d{2,5})$)");
        const auto m = re.match(cl.parser.value("size"));
        // A size without a PNG is refused and not silently ignored, since the PDF branch makes no
        // use of it.
        if (!m.hasMatch() || !png) BadUsage("--size takes WxH in pixels, e.g. 1920x1080, and goes with -o OUT.png");
        size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    const StdTableData table = LoadTable(cl.Value("table"));
    Plan plan = LoadPlan(cl.Positional(0), io);
    if (plan.log.DayCount < 1)
        Fail("the plan " + cl.Positional(0) + " has no days (its goal date is before its start date)");
    if (png) {
        WritePng(kinds.front(), plan, table, size, out, io);
        return kDone;
    }
    PrintoutJob job;
    std::string why;
    if (!MakePrintout(kinds.front(), plan.log, table, plan.title, job, why))
        FailWith({why}, "Record weights first, e.g. with pondrel-cli import");
    WritePdf(job, out, io);
    return kDone;
}

}  // namespace pondrel::cli
