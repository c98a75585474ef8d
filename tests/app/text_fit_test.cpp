// Every text of every panel stays inside its box, on the screens people use
// and at the scale factors they set (the scale comes from the environment:
// CTest runs this file once per factor).
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_panel.h"
#include "log/app_state.h"
#include "draw/canvas_widget.h"
#include "panels/editor_panel.h"
#include "panels/file_info_panel.h"
#include "plans.h"
#include "plots/plot_panel.h"
#include "recording_canvas.h"
#include "recording_print_page.h"
#include "scripted_dialogs.h"

namespace pondrel {
namespace {

// A tap that records each text with the extent the real canvas measured.
class MeasuringTap : public testing::RecordingCanvas {
public:
    explicit MeasuringTap(CanvasWidget& canvas) : canvas_(canvas) {}
    // Blanks around a text show nothing: its extent is that of the rest.
    void Print(const std::string& text, Rgb colour) override {
        RecordingCanvas::Print(text, colour);
        testing::CanvasOp& op = ops.back();
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        const double left = op.x1;
        op.x1 = first == std::string::npos ? left : left + canvas_.TextWidth(text.substr(0, first));
        op.x2 = last == std::string::npos ? left : left + canvas_.TextWidth(text.substr(0, last + 1));
        op.y2 = op.y1 + canvas_.TextHeight(text);
    }

private:
    CanvasWidget& canvas_;
};

// A screen in device pixels. The canvas is the screen less the title bar,
// and less the menu bar too while that is shown.
struct Screen {
    int width, height;
    int chrome;  // device pixels above the canvas
};

enum class View {
    NewFile,
    RateMessage,
    Editor,
    WeightPlot,
    GoalPlot,
    WeightPlotWide,
    GoalPlotWide,
    Analysis,
    AnalysisAtGoal
};

const char* ViewName(View v) {
    switch (v) {
        case View::NewFile: return "NewFile";
        case View::RateMessage: return "RateMessage";
        case View::Editor: return "Editor";
        case View::WeightPlot: return "WeightPlot";
        case View::GoalPlot: return "GoalPlot";
        case View::WeightPlotWide: return "WeightPlotWide";
        case View::GoalPlotWide: return "GoalPlotWide";
        case View::Analysis: return "Analysis";
        case View::AnalysisAtGoal: return "AnalysisAtGoal";
    }
    return "?";
}

struct FitCase {
    View view;
    Screen screen;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << ViewName(c.view) << " at " << c.screen.width << "x" << c.screen.height << ", " << c.screen.chrome
        << " px above the canvas";
}

class TextsInBoxes : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        state.table = testing::DeliveredTable();
        WeightLog& log = state.log;
        // The widest texts the panels show: long month names, three-digit
        // weights with a decimal, a range line of three-digit limits.
        log.Sex = 1;
        log.Build = 2;
        log.HeightFeet = 6;
        log.HeightInches = 8;
        log.Age = 100;
        log.StartWeight = 288;
        log.GoalWeight = 188;
        testing::SetPlanDates(log, {9, 28, 2027}, {12, 30, 2027});
        testing::SetToday(log, {11, 28, 2027});
        for (int d = 1; d <= 60; d += 3) log.Weights[static_cast<std::size_t>(d)] = 288.8 - d * 0.7;
        state.doc.FileTitle = "WWWWWWWW";
    }

    void Show(View view) {
        const qreal dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
        const Screen s = GetParam().screen;
        canvas.resize(static_cast<int>(s.width / dpr), static_cast<int>((s.height - s.chrome) / dpr));
        canvas.show();
        QCoreApplication::processEvents();
        canvas.SetTap(&tap);
        const auto showMain = [this] { state.CurrentView = -1; };
        const PanelContext ctx{state, canvas, dialogs, printer, showMain};
        int code = CmdNew;
        switch (view) {
            case View::NewFile:
            case View::RateMessage:
                panel = std::make_unique<FileInfoPanel>(ctx);
                code = CmdChangeInfo;
                break;
            case View::Editor:
                panel = std::make_unique<EditorPanel>(ctx);
                code = CmdEdit;
                break;
            case View::WeightPlot:
            case View::WeightPlotWide:
                panel = std::make_unique<PlotPanel>(ctx);
                code = CmdWeightPlot;
                break;
            case View::GoalPlot:
            case View::GoalPlotWide:
                panel = std::make_unique<PlotPanel>(ctx);
                code = CmdGoalPlot;
                break;
            case View::Analysis:
            case View::AnalysisAtGoal:
                panel = std::make_unique<AnalysisPanel>(ctx);
                code = CmdAnalysis;
                break;
        }
        if (view == View::AnalysisAtGoal) state.log.GoalWeight = 267;  // the last weight: no table
        if (view == View::WeightPlotWide || view == View::GoalPlotWide) {
            // The widest readout row: the widest month with a two-digit day,
            // beside the heaviest weight or the largest difference below the
            // goal line (a minus sign and three digits).
            WeightLog& log = state.log;
            testing::SetPlanDates(log, {5, 1, 2027}, {6, 30, 2027});
            log.StartWeight = 750;
            log.GoalWeight = 740;
            std::fill(log.Weights.begin(), log.Weights.end(), 0.0);
            const bool heavy = view == View::WeightPlotWide;
            log.Weights[20] = heavy ? 748 : 2;
            log.Weights[28] = heavy ? 748.8 : 1.1;  // the cursor's day, May 28
        }
        state.CurrentView = static_cast<std::int16_t>(code);
        state.CurrentCommand = static_cast<std::int16_t>(code);
        tap.Clear();
        panel->Open(code);
        panel->Paint();
        if (view == View::RateMessage) {
            // 100 pounds in three months: the weekly-change message.
            dialogs.answers = {IdOk};
            canvas.findChild<QPushButton*>("new_done")->click();
        }
        QCoreApplication::processEvents();
    }

    AppState state;
    CanvasWidget canvas;
    MeasuringTap tap{canvas};
    testing::ScriptedDialogs dialogs;
    testing::RecordingPrintTarget printer;
    std::unique_ptr<Panel> panel;
};

struct Rect {
    double x1, y1, x2, y2;
    bool Contains(double x, double y) const { return x > x1 && x < x2 && y > y1 && y < y2; }
    double Area() const { return (x2 - x1) * (y2 - y1); }
};

TEST_P(TextsInBoxes, EveryTextInsideItsBox) {
    Show(GetParam().view);
    // The framed boxes (ShadowBox borders, the plot's results box, ...),
    // latest first: a box drawn later lies over the earlier ones.
    std::vector<Rect> boxes;
    for (const testing::CanvasOp& op : tap.ops)
        if (op.kind == testing::CanvasOp::Box)
            boxes.insert(boxes.begin(), Rect{std::min(op.x1, op.x2), std::min(op.y1, op.y2), std::max(op.x1, op.x2),
                                             std::max(op.y1, op.y2)});
    // A border of two device pixels reaches one pixel into its box.
    const double dpr = canvas.devicePixelRatioF();
    const double borderX = 640 / (canvas.width() * dpr), borderY = 350 / (canvas.height() * dpr);
    int checked = 0;
    for (const testing::CanvasOp& t : tap.Texts()) {
        if (t.text.find_first_not_of(' ') == std::string::npos) continue;
        const double midY = (t.y1 + t.y2) / 2;
        const Rect* home = nullptr;
        for (const Rect& b : boxes)
            if (b.Contains(t.x1 + 0.5, midY) && (home == nullptr || b.Area() < home->Area())) home = &b;
        std::ostringstream where;
        where << '"' << t.text << "\" at (" << t.x1 << ", " << t.y1 << ")-(" << t.x2 << ", " << t.y2 << ")";
        if (home == nullptr) {
            // Outside every box: it must at least be on the canvas.
            EXPECT_GE(t.x1, 0) << where.str();
            EXPECT_LE(t.x2, 640) << where.str();
            continue;
        }
        where << " in box (" << home->x1 << ", " << home->y1 << ")-(" << home->x2 << ", " << home->y2 << ")";
        EXPECT_GE(t.x1, home->x1 + borderX) << where.str();
        EXPECT_LE(t.x2, home->x2 - borderX) << where.str();
        EXPECT_GE(t.y1, home->y1 + borderY - 0.01) << where.str();
        EXPECT_LE(t.y2, home->y2 - borderY + 0.01) << where.str();
        ++checked;
    }
    EXPECT_GT(checked, 5);
    // Texts side by side in one row (a readout's date and its value, a
    // label and its figure, a calendar's days) stay a third of a blank
    // apart, so that they read as two. A text that a later fill covers is
    // not seen; the same text written again on the same place is one text.
    const double gap = canvas.TextWidth(" ") / 3;
    std::vector<const testing::CanvasOp*> seen;
    for (std::size_t i = 0; i < tap.ops.size(); ++i) {
        const testing::CanvasOp& t = tap.ops[i];
        if (t.kind != testing::CanvasOp::Text || t.text.find_first_not_of(' ') == std::string::npos) continue;
        const bool covered = std::any_of(
            tap.ops.begin() + static_cast<std::ptrdiff_t>(i) + 1, tap.ops.end(), [&t](const testing::CanvasOp& f) {
                return (f.kind == testing::CanvasOp::FillBox || f.kind == testing::CanvasOp::Cls) &&
                       (f.kind == testing::CanvasOp::Cls ||
                        Rect{std::min(f.x1, f.x2), std::min(f.y1, f.y2), std::max(f.x1, f.x2), std::max(f.y1, f.y2)}
                            .Contains(t.x1 + 0.5, (t.y1 + t.y2) / 2));
            });
        if (!covered) seen.push_back(&t);
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const testing::CanvasOp& a = *seen[i];
            const testing::CanvasOp& b = *seen[j];
            if (std::fabs(a.y1 - b.y1) > 0.01) continue;
            if (a.text == b.text && std::fabs(a.x1 - b.x1) < 0.01) continue;
            const testing::CanvasOp& left = a.x1 <= b.x1 ? a : b;
            const testing::CanvasOp& right = a.x1 <= b.x1 ? b : a;
            EXPECT_LE(left.x2 + gap, right.x1)
                << '"' << left.text << "\" (" << left.x1 << " to " << left.x2 << ") runs into \"" << right.text
                << "\" (" << right.x1 << " to " << right.x2 << ") in row y " << a.y1;
        }
}

std::vector<FitCase> AllCases() {
    std::vector<FitCase> cases;
    for (View v : {View::NewFile, View::RateMessage, View::Editor, View::WeightPlot, View::GoalPlot,
                   View::WeightPlotWide, View::GoalPlotWide, View::Analysis, View::AnalysisAtGoal})
        for (Screen s : {Screen{1024, 768, 0}, Screen{1280, 1024, 0}, Screen{1920, 1080, 0}, Screen{3840, 2160, 0}})
            for (int chrome : {20, 40}) {
                s.chrome = chrome;
                cases.push_back({v, s});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Panels, TextsInBoxes, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FitCase>& p) {
                             return std::string(ViewName(p.param.view)) + "_" + std::to_string(p.param.screen.width) +
                                    "x" + std::to_string(p.param.screen.height) + "_less" +
                                    std::to_string(p.param.screen.chrome);
                         });

}  // namespace
}  // namespace pondrel
