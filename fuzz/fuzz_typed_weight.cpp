// Feeds arbitrary text to the weight box's parser and filters: every text
// parses to a weight from 0 to 999 (no overflow on any length of digits),
// what the filter keeps is text the box can hold, and the box's own text of
// a weight reads back as that weight to within its one decimal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "panels/editor_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double weight = pondrel::ParseTypedWeight(text);
    if (!(weight >= 0.0 && weight <= pondrel::kMaxWeight)) std::abort();

    const std::string kept = pondrel::WeightTextPasses(text);
    for (char c : kept)
        if (pondrel::WeightBoxChar(static_cast<unsigned char>(c)) != c) std::abort();
    const double keptWeight = pondrel::ParseTypedWeight(kept);
    if (!(keptWeight >= 0.0 && keptWeight <= pondrel::kMaxWeight)) std::abort();

    const double shown = pondrel::ParseTypedWeight(pondrel::WeightBoxText(weight));
    if (std::fabs(shown - weight) > 0.05 + 1e-9) std::abort();
    (void)pondrel::WeightCellText(weight);
    return 0;
}
