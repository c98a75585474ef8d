// libFuzzer target: any bytes as an export, through the decoding, the rows
// under each delimiter (malformed quoting and comment lines included), the
// header search and the weight cells of pondrel-cli import.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/columns.h"
#include "cli/csv_text.h"

namespace {

struct Rows : pondrel::cli::RowSink {
    std::vector<pondrel::cli::CsvRow> rows;
    bool Row(const pondrel::cli::CsvRow& row) override {
        if (rows.size() < 200) rows.push_back(row);
        return true;
    }
    void Comment(int, std::string_view) override {}
    void Malformed(int, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pondrel::cli;
    std::string text, why;
    if (!DecodeText(std::string_view(reinterpret_cast<const char*>(data), size), text, why)) return 0;
    for (char delimiter : kDelimiters) {
        Rows sink;
        if (!ForEachRow(text, delimiter, sink, why)) continue;
        if (const auto cols = FindColumns(sink.rows, {}, why))
            for (std::size_t r = static_cast<std::size_t>(cols->headerIndex + 1); r < sink.rows.size(); ++r)
                if (static_cast<std::size_t>(cols->weight) < sink.rows[r].fields.size()) {
                    Unit unit;
                    (void)ParseWeightCell(sink.rows[r].fields[static_cast<std::size_t>(cols->weight)], unit);
                }
    }
    return 0;
}
