// Feeds arbitrary bytes to the standard table loader and looks values up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "log/std_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pondrel::StdTableData table;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (pondrel::LoadStdTableText(text, table)) {
        for (int m = 1; m <= 12; ++m) (void)table.DaysInMonth(m, 2000);
        (void)pondrel::StdWeightRange(table, 1, 2, 9, 11);
    }
    return 0;
}
