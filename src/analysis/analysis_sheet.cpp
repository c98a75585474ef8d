/*
 * Builds the whole analysis as data, so that the same sheet can be drawn, spoken or printed. The
 * figures are computed first and stored in the sheet; three section writers then read them back
 * and add boxes, placed screen texts and numbered print lines. Screen and print share most
 * strings, but the rate rows go only to the screen texts, and the printout formats its own. The
 * print lines must therefore be filled before the printout is assembled from them.
 */
#include "analysis/analysis_sheet.h"

#include "log/number_format.h"
#include "draw/print_job.h"

namespace pondrel {
namespace {

constexpr int kCaption = 11, kValue = 15, kHeading = 14;

std::string Pounds(int distance) { return distance == 1 ? " pound " : " pounds "; }

class SheetWriter {
public:
    // Keeps a reference, so the sheet must outlive the writer.
    explicit SheetWriter(AnalysisSheet& sheet) : s_(sheet) {}
    void At(const std::string& text, double column, double row, int colour) {
        s_.texts.push_back({row, column, TextAlign::Left, colour, false, text, block_});
    }
    void Centred(const std::string& text, double column, double row, int colour, bool bold = false) {
        s_.texts.push_back({row, column, TextAlign::Centre, colour, bold, text, block_});
    }
    void Right(const std::string& text, double column, double row, int colour) {
        s_.texts.push_back({row, column, TextAlign::Right, colour, false, text, block_});
    }
    // The texts that follow belong to paragraph `block` (0: each alone).
    void Paragraph(int block) { block_ = block; }
    // Replaces whatever the line held. The index is not checked, so it must stay within the
    // buffer's 1 to 34.
    void Buf(int line, const std::string& text) { s_.buffer[static_cast<std::size_t>(line)] = text; }

private:
    AnalysisSheet& s_;
    int block_ = 0;
};

// Alone has to stay first: its value 0 is the block number for texts that belong to no paragraph.
enum Paragraph { Alone, RangeVerdictText, MaintainNow, ReachGoal, MaintainGoal };

void Profile(AnalysisSheet& s, SheetWriter& w, const std::string& fileTitle) {
    s.boxes.push_back({16, 23, 15, 2, 1, 12});
    w.Centred("PROFILE:", 23, 3, kHeading, true);

    const std::string sexName = SexName(s.sex);
    const std::string ageText = NumText(s.age);
    const std::string heightText = HeightText(s.heightFeet, s.heightInches);
    const std::string buildName = BuildName(s.build);
    const std::string weightText = NumText(s.W);
    const std::string goalText = NumText(s.G);
    const std::string massW = FormatPictureSingle(s.massW, "###.0");
    const std::string massG = FormatPictureSingle(s.massG, "###.0");

    const struct {
        const char* caption;
        std::string value;
    } rows[] = {
        {"Sex", sexName},       {"Age", ageText},      {"Height", heightText}, {"Build", buildName},
        {"Weight", weightText}, {"Mass Index", massW}, {"Goal", goalText},     {"Goal Mass Index", massG},
    };
    // Each pair takes two rows, caption above value, so the eight pairs fill rows 4 to 19.
    double row = 4;
    for (const auto& r : rows) {
        w.Centred(r.caption, 23, row, kCaption);
        w.Centred(r.value, 23, row + 1, kValue);
        row += 2;
    }

    w.Buf(1, kPrintTitle);
    w.Buf(2, "File: " + fileTitle);
    w.Buf(4, "             PROFILE");
    w.Buf(6, "      Sex: " + sexName);
    // No blank after this colon, because NumText puts one before a number that is not negative.
    // HeightText removes that blank, so the Height caption brings its own.
    w.Buf(7, "      Age:" + ageText);
    w.Buf(8, "      Height: " + heightText);
    w.Buf(9, "      Build: " + buildName);
    w.Buf(10, "      Weight:" + weightText);
    w.Buf(11, "      Mass Index:" + FormatPictureSingle(s.massW, " ###.0"));
    w.Buf(12, "      Goal:" + goalText);
    w.Buf(13, "      Goal Mass Index:" + FormatPictureSingle(s.massG, " ###.0"));
}

void WeightAnalysis(AnalysisSheet& s, SheetWriter& w) {
    // The box starts at row 2 and must enclose the calorie texts as well: they end at row 12 when
    // the weights are equal and at row 21 when the table is shown.
    s.boxes.push_back({32, s.W == s.G ? 13.0 : 21.0, 34, 2, 1, 12});
    w.Centred("WEIGHT ANALYSIS:", 50, 3, kHeading, true);
    const std::string lines[] = {
        "Based on your profile, standard ",
        "tables show you should weigh ",
        "between" + NumText(s.range.low) + " and" + NumText(s.range.high) + " pounds. You",
        RangeVerdict(s.rangeW),
    };
    w.Paragraph(RangeVerdictText);
    for (int i = 0; i < 4; ++i) {
        w.At(lines[i], 35, 4 + i, kValue);
        w.Buf(18 + i, lines[i]);
    }
    w.Paragraph(Alone);
    w.Buf(16, "         WEIGHT ANALYSIS");
}

void CalorieAnalysis(AnalysisSheet& s, SheetWriter& w) {
    w.Centred("CALORIE ANALYSIS:", 50, 9, kHeading, true);
    w.Buf(24, "        CALORIE ANALYSIS");

    // Puts one string both on the screen and in the print buffer, so the two cannot differ in
    // wording.
    auto line = [&](double row, int bufferLine, const std::string& text, int colour = kValue) {
        w.At(text, 35, row, colour);
        w.Buf(bufferLine, text);
    };
    w.Paragraph(MaintainNow);
    line(10, 26, "You need" + NumText(s.maintainW) + " calories per day");
    line(11, 27, "to maintain your current weight.");
    w.Paragraph(Alone);

    if (!s.tablePresent) {
        line(12, 28, "This is your goal weight.");
        return;
    }

    w.Paragraph(ReachGoal);
    if (s.rangeG.within) {
        line(12, 28, "To reach your goal (within your");
        line(13, 29, "range), use this:");
    } else {
        // The sentence runs on over two rows: a goal 3 pounds too low reads "(3 pounds " and then
        // "below desired range), use this:". The trimmed number avoids a gap after the bracket.
        line(12, 28, "To reach your goal (" + NumTextTrim(s.rangeG.distance) + Pounds(s.rangeG.distance));
        line(13, 29, s.rangeG.word + " desired range), use this:");
    }
    w.Paragraph(Alone);
    // Equal weights have already returned above, so >= can only mean a gain here.
    const std::string direction = s.G >= s.W ? "Gain" : "Lose";
    line(14, 31, "  Calories  " + direction + " Per  " + "Weeks to", kCaption);
    line(15, 32, "  Per Day     Week          Goal", kCaption);

    for (const CalorieRow& r : s.rows) {
        // k runs from 1 to 4, which puts the rates on rows 16 to 19, between the headings and the
        // closing paragraph at row 20. The panel's keyboard strip is placed over these same rows.
        const double row = 15 + r.k;
        w.Right(FormatPicture(r.calories, "0000"), 42, row, kValue);
        w.Right(FormatPicture(r.rate, "0.0 lb"), 51, row, kValue);
        w.Right(FormatPicture(r.weeks, "##0.0"), 59, row, kValue);
    }

    w.Paragraph(MaintainGoal);
    line(20, 33, "You will need" + NumText(s.maintainG) + " calories each");
    line(21, 34, "day for goal weight maintenance.");
    w.Paragraph(Alone);
}

// Writes `text` so that it ends at character `end` (from 1) of `field`.
void PutRight(std::string& field, const std::string& text, std::size_t end) {
    // Text longer than the space loses its first characters, so its end still lands on the column.
    // Both branches replace as many characters as they write, which keeps the field's length; end
    // must not exceed that length.
    if (text.size() > end) {
        field.replace(0, end, text.substr(text.size() - end));
        return;
    }
    // "2390" with end 8 starts at offset 4 and fills characters 5 to 8.
    field.replace(end - text.size(), text.size(), text);
}

}  // namespace

AnalysisSheet ComputeAnalysisSheet(const WeightLog& log, const StdTableData& table, double W,
                                   const std::string& fileTitle) {
    AnalysisSheet s;
    s.sex = log.Sex;
    s.age = log.Age;
    s.build = log.Build;
    s.heightFeet = log.HeightFeet;
    s.heightInches = log.HeightInches;
    s.W = W;
    // W arrives already rounded, so the goal is rounded the same way before the two are compared.
    // With W at 150, a goal of 150.4 becomes 150 and counts as reached.
    s.G = WholePounds(log.GoalWeight);
    s.heightIn = HeightInInches(s.heightFeet, s.heightInches);
    s.massW = MassIndex(s.W, s.heightIn);
    s.massG = MassIndex(s.G, s.heightIn);
    s.range = StdWeightRange(table, s.sex, s.build, s.heightFeet, s.heightInches);
    s.rangeW = CompareWithRange(s.W, s.range);
    s.rangeG = CompareWithRange(s.G, s.range);
    s.maintainW = MaintenanceCalories(s.sex, s.age, s.W);
    s.maintainG = MaintenanceCalories(s.sex, s.age, s.G);
    s.tablePresent = s.W != s.G;
    // The rates divide by a share that is 0 when the weights are equal, so the rows then keep
    // their defaults.
    if (s.tablePresent) s.rows = CalorieTable(s.sex, s.age, s.W, s.G);

    // From here on the sections only read the figures set above, so a new figure has to be stored
    // before this point.
    SheetWriter w(s);
    Profile(s, w, fileTitle);
    WeightAnalysis(s, w);
    CalorieAnalysis(s, w);
    return s;
}

std::string SpokenRateRow(const AnalysisSheet& sheet, int k) {
    // An empty string answers both a missing table and a row number out of range, before the
    // number is used as an index.
    if (!sheet.tablePresent || k < 1 || k > 4) return {};
    const CalorieRow& r = sheet.rows[static_cast<std::size_t>(k - 1)];
    std::string weeks = FormatPicture(r.weeks, "##0.0");
    // The picture pads short numbers with blanks to line up a column, which a spoken sentence does
    // not need.
    weeks.erase(0, weeks.find_first_not_of(' '));
    return "Calories Per Day " + FormatPicture(r.calories, "0000") + ", " + (sheet.G >= sheet.W ? "Gain" : "Lose") +
           " Per Week " + FormatPicture(r.rate, "0.0 lb") + ", Weeks to Goal " + weeks;
}

std::string PrintedRateRow(const CalorieRow& row) {
    std::string field(28, ' ');
    PutRight(field, FormatPicture(row.calories, "0000"), 8);
    PutRight(field, FormatPicture(row.rate, "0.0 lb"), 19);
    PutRight(field, FormatPicture(row.weeks, "##0.0"), 28);
    return field;
}

std::vector<std::string> AnalysisPrintout(AnalysisSheet& sheet) {
    sheet.buffer[32] = sheet.tablePresent ? "  Per Day     Week      Goal" : "";

    const std::string margin13(13, ' '), margin23(23, ' ');
    // Five empty lines form the top margin. The title and file name are indented by 13 characters
    // and the body by 23.
    std::vector<std::string> lines(5, "");
    lines.push_back(margin13 + sheet.Line(1));
    lines.push_back(margin13 + sheet.Line(2));
    for (int n = 3; n <= 32; ++n) lines.push_back(margin23 + sheet.Line(n));
    if (sheet.tablePresent) {
        for (const CalorieRow& r : CalorieTable(sheet.sex, sheet.age, sheet.W, sheet.G))
            lines.push_back(margin23 + PrintedRateRow(r));
    }
    // Added with or without a table, so a printout has 44 lines with the four rates and 40 without
    // them.
    lines.push_back("");
    lines.push_back(margin23 + sheet.Line(33));
    lines.push_back(margin23 + sheet.Line(34));
    return lines;
}

}  // namespace pondrel
