// libFuzzer target: any bytes as a CSV export, through the decoding, the
// rows under each delimiter and the header search of pondrel-cli import.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "columns.h"
#include "csv_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pondrel::cli;
    std::string text, why;
    if (!DecodeText(std::string_view(reinterpret_cast<const char*>(data), size), text, why)) return 0;
    for (char delimiter : kDelimiters) {
        std::vector<CsvRow> rows;
        if (!ReadCsvRows(text, delimiter, rows, why)) continue;
        if (const auto cols = FindColumns(rows, {}, why))
            for (std::size_t r = static_cast<std::size_t>(cols->headerIndex + 1); r < rows.size(); ++r)
                if (static_cast<std::size_t>(cols->weight) < rows[r].fields.size())
                    (void)ParseNumber(rows[r].fields[static_cast<std::size_t>(cols->weight)], delimiter != ',');
    }
    return 0;
}
