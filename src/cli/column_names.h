#pragma once
// The words of a header cell and what they say: a date, a time and how it
// is meant, a weight, another measure, a unit. Shared by the search for the
// header (columns.cpp) and the reading of weight cells (weight_cells.cpp),
// kept apart from both so the word lists live in one place.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel::cli::header_words {

std::string Lower(std::string_view s);
// Letter runs of a header, lower case, split where a lower-case letter is
// followed by a capital: "Weight (kg)" -> weight, kg; "creationDate" ->
// creation, date.
std::vector<std::string> Words(std::string_view header);
bool HasWord(const std::vector<std::string>& words, std::initializer_list<std::string_view> any);
bool Contains(std::string_view haystack, std::string_view needle);
bool ContainsAny(std::string_view haystack, std::initializer_list<std::string_view> any);
std::string_view Trim(std::string_view s);

// Columns beside the body weight that carry "weight" or a unit in their name.
bool IsOtherMeasure(const std::string& lower);
bool HasWeightName(std::string_view lower);
bool IsAverageName(const std::vector<std::string>& words);
bool IsMinMaxName(const std::vector<std::string>& words);

// How a column of times is meant: 3 when it is the time of the measurement,
// 2 an end time, 1 a bookkeeping time (the row was written, changed or
// synchronised), 0 no time at all.
struct TimeKind {
    int rank = 0;
    bool dateWord = false;  // names a date (not only a time of day)
};
TimeKind KindOfTime(std::string_view header);

bool IsMetricName(std::string_view header);
bool IsValueName(std::string_view header);
bool IsUnitColumnName(std::string_view header);
// The index of the header cell of that name (case and blanks aside), or -1.
int FindByName(const std::vector<std::string>& header, const std::string& name);

}  // namespace pondrel::cli::header_words
