// Feeds arbitrary bytes to the weight-file reader: it must fail cleanly,
// never crash or read outside the log.
#include <cstddef>
#include <cstdint>
#include <string>

#include "weight_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pondrel::WeightLog log = pondrel::NewWeightLog(3, 15, 1996);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (pondrel::ReadWeightText(text, log)) {
        // Whatever was read must be writable again.
        (void)pondrel::WeightFileText(log);
    }
    return 0;
}
