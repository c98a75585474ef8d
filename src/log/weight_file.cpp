#include "log/weight_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "log/atomic_file.h"
#include "log/field_reader.h"
#include "log/message_text.h"
#include "log/number_format.h"

namespace pondrel {

namespace {

// Every number is written so that it reads back as the same value.
std::string Num(double v) { return RoundTripNumText(v); }

// Same text as Num, without its temporaries for the usual short values.
void AppendNum(std::string& out, double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const std::size_t n = static_cast<std::size_t>(res.ptr - buf);
    bool plain = res.ec == std::errc() && n <= 15 && buf[0] != '-' && !(buf[0] == '0' && n > 1);
    for (std::size_t i = 0; plain && i < n; ++i) plain = buf[i] != 'e';
    if (plain) out.append(buf, n);
    else out += Num(v);
}

std::string LinePrefix(int line) { return "Line " + std::to_string(line) + ": "; }

// Reads the fields of one weight file, naming line and field in failures.
class WeightReader {
public:
    explicit WeightReader(FieldReader& reader) : reader_(reader) {}

    // `line` is the record's line in the file layout; it names the place
    // where a file that ended early was expected to go on.
    bool Number(int line, const char* field, double& value) {
        // The value is read into a local first, so a failed read leaves the caller's field as it
        // was.
        double v = 0;
        const auto s = reader_.ReadNumber(v);
        if (s == FieldReader::Status::Ok) {
            value = v;
            return true;
        }
        Fail(s, line, field);
        return false;
    }

    bool Int16(int line, const char* field, std::int16_t& value) {
        std::int16_t v = 0;
        const auto s = reader_.ReadInt16(v);
        if (s == FieldReader::Status::Ok) {
            value = v;
            return true;
        }
        Fail(s, line, field);
        return false;
    }

    // A value that was read but may not be used.
    void Reject(const std::string& what) { error_ = LinePrefix(reader_.Line()) + what; }
    // The rejected value as the file spells it.
    std::string ShownValue(double value) const {
        return reader_.LastField().empty() ? NumTextTrim(value) : Shown(reader_.LastField());
    }
    const std::string& Error() const { return error_; }

private:
    void Fail(FieldReader::Status s, int line, const char* field) {
        const std::string f = field;
        // The line the layout puts the field on, unless the file has fewer
        // lines than that (its records spread otherwise).
        if (s == FieldReader::Status::EndOfFile)
            error_ = LinePrefix(std::min(line, reader_.Line())) + "the file ends before the " + f + ".";
        else error_ = LinePrefix(reader_.Line()) + "the " + f + " " + reader_.Problem(s) + ".";
    }

    FieldReader& reader_;
    std::string error_;
};

}  // namespace

std::string WeightFileText(WeightLog& log) {
    log.ComputePlanSpan();
    std::vector<int> listed;
    log.EntryCount = 0;
    for (int k = 1; k <= log.DayCount && k <= kMaxPlanDays; ++k) {
        if (log.Weights[static_cast<std::size_t>(k)] != 0) {
            log.EntryCount = log.EntryCount + 1;
            listed.push_back(k);
        }
    }
    std::string t;
    t.reserve(64 + listed.size() * 16);
    t += std::to_string(log.Sex) + "," + std::to_string(log.Build) + "," + std::to_string(log.HeightFeet) + "," +
         std::to_string(log.HeightInches) + "," + std::to_string(log.Age) + "\r\n";
    t += Num(log.StartMonth) + "," + Num(log.StartDay) + "," + Num(log.StartYear) + "\r\n";
    t += Num(log.StartWeight) + "\r\n";
    t += Num(log.GoalMonth) + "," + Num(log.GoalDay) + "," + Num(log.GoalYear) + "\r\n";
    t += Num(log.GoalWeight) + "\r\n";
    t += Num(log.EntryCount) + "\r\n";
    for (int k : listed) {
        AppendNum(t, k);
        t += ',';
        AppendNum(t, log.Weights[static_cast<std::size_t>(k)]);
        t += "\r\n";
    }
    return t;
}

FileResult WriteWeightFile(const std::string& path, WeightLog& log, const SaveOptions& options) {
    return ReplaceFileAtomically(path, WeightFileText(log), options);
}

namespace {

// Reads the five header lines, the count and the records in file order;
// each field has its own check and message, so the length is the list of
// fields, one short step each.
FileResult ReadWeightFields(FieldReader& fields, WeightLog& log) {
    WeightReader r(fields);
    auto fail = [&r] { return FileResult::Failure(r.Error()); };

    // Sex and build index the name and standard tables.
    std::int16_t sex = 0, build = 0;
    if (!r.Int16(1, "sex", sex)) return fail();
    if (sex != 0 && sex != 1) {
        r.Reject("the sex " + r.ShownValue(sex) + " is not 0 (female) or 1 (male).");
        return fail();
    }
    log.Sex = sex;
    if (!r.Int16(1, "build", build)) return fail();
    if (build < 0 || build > 2) {
        r.Reject("the build " + r.ShownValue(build) + " is not 0 (small), 1 (medium) or 2 (large).");
        return fail();
    }
    log.Build = build;
    if (!r.Int16(1, "height in feet", log.HeightFeet)) return fail();
    if (!r.Int16(1, "height in inches", log.HeightInches)) return fail();
    if (!r.Int16(1, "age", log.Age)) return fail();

    // Dates: month and day must index the month tables.
    auto date = [&](int line, const char* which, double& month, double& day, double& year) {
        const std::string w = which;
        double m = 0, d = 0;
        if (!r.Number(line, (w + " month").c_str(), m)) return false;
        if (m < 1 || m > 12) {
            r.Reject("the " + w + " month " + r.ShownValue(m) + " is outside 1 to 12.");
            return false;
        }
        month = m;
        if (!r.Number(line, (w + " day").c_str(), d)) return false;
        if (d < 1 || d > 31) {
            r.Reject("the " + w + " day " + r.ShownValue(d) + " is outside 1 to 31.");
            return false;
        }
        day = d;
        return r.Number(line, (w + " year").c_str(), year);
    };

    if (!date(2, "start", log.StartMonth, log.StartDay, log.StartYear)) return fail();
    if (!r.Number(3, "start weight", log.StartWeight)) return fail();
    if (!date(4, "goal", log.GoalMonth, log.GoalDay, log.GoalYear)) return fail();
    if (!r.Number(5, "goal weight", log.GoalWeight)) return fail();

    log.ComputePlanSpan();
    // Years so large that the day arithmetic overflows give no length at all.
    if (!std::isfinite(log.DayCount))
        return FileResult::Failure(LinePrefix(4) + "the start and goal years are too large for a plan length.");
    if (log.DayCount > kMaxPlanDays)
        return FileResult::Failure(LinePrefix(4) + "the goal date makes the plan " + NumTextTrim(log.DayCount) +
                                   " days long, more than " + std::to_string(kMaxPlanDays) + ".");
    for (int k = 1; k <= log.DayCount; ++k) log.Weights[static_cast<std::size_t>(k)] = 0;

    if (!r.Number(6, "number of weight records", log.EntryCount)) return fail();
    // A writer lists each plan day at most once; a larger count announces
    // records that cannot belong to the plan, and reading them all would
    // only cost time. A plan without days (goal before start) keeps its
    // records in the slots a day number may name.
    const bool hasDays = log.DayCount >= 1;
    const double most = hasDays ? log.DayCount : kMaxPlanDays + 1;
    if (log.EntryCount > most) {
        r.Reject("the file announces " + r.ShownValue(log.EntryCount) + " weight records, more than the " +
                 NumTextTrim(most) +
                 (hasDays ? " days of its plan."
                          : " day numbers (0 to " + std::to_string(kMaxPlanDays) + ") a record may name."));
        return fail();
    }

    int line = 7;
    for (double i = 1; i <= log.EntryCount; ++i, ++line) {
        double day = 0, weight = 0;
        if (!r.Number(line, "day number", day)) return fail();
        const double k = RoundHalfEven(day);
        if (k < 0 || k > kMaxPlanDays) {
            r.Reject("the day number " + r.ShownValue(day) + " is outside 0 to " + std::to_string(kMaxPlanDays) + ".");
            return fail();
        }
        if (!r.Number(line, "weight", weight)) return fail();
        log.Weights[static_cast<std::size_t>(k)] = weight;
    }
    return FileResult::Success();
}

}  // namespace

FileResult ReadWeightText(const std::string& text, WeightLog& log) {
    FieldReader fields(text);
    return ReadWeightFields(fields, log);
}

FileResult ReadWeightFile(const std::string& path, WeightLog& log, FileIdentity* identity) {
    return ReadFileFields(
        path, "The weight file", [&log](FieldReader& fields) { return ReadWeightFields(fields, log); }, identity);
}

}  // namespace pondrel
