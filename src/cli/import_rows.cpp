// The JSON rows: the event handler that turns the records of an export into
// rows, first to gather the header, then to give each record.
#include "cli/import_rows.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

namespace pondrel::cli {

// Returning false from an event ends the parse; stopped tells a wanted end from a failure, which
// leaves its reason in error. One record is open at a time, and row is reused for the next.
struct JsonRows::Handler : nlohmann::json_sax<nlohmann::json> {
    // Without a header given, the keys are gathered and no row is given.
    Handler(RowSink& s, int max, const std::vector<std::string>* given) : sink(s), maxRows(max) {
        // With a header given, even an empty one, the columns stay fixed; otherwise Value adds
        // them as new keys turn up.
        if (given) {
            header = *given;
            for (std::size_t i = 0; i < header.size(); ++i) index.emplace(header[i], i);
        }
        collecting = given == nullptr;
    }
    RowSink& sink;
    int maxRows;
    bool collecting;
    int depth = 0, recordDepth = -1, records = 0;
    std::vector<bool> isArray;  // per open container
    bool inRecord = false, stopped = false;
    std::string currentKey, error;
    std::vector<std::string> header;
    std::unordered_map<std::string, std::size_t> index;
    CsvRow row;

    bool Value(std::string v) {
        if (!inRecord || depth != recordDepth) return true;  // nested values are not columns
        if (v.size() > kKeptFieldBytes) v.resize(kKeptFieldBytes);
        auto it = index.find(currentKey);
        if (it == index.end()) {
            // Keys beyond the first kKeptFields get no column. When rows are being given, a key
            // the header lacks is dropped here too.
            if (collecting && header.size() < static_cast<std::size_t>(kKeptFields)) {
                index.emplace(currentKey, header.size());
                header.push_back(currentKey);
            }
            return true;
        }
        // A key repeated within one record overwrites the earlier value.
        if (!collecting) row.fields[it->second] = std::move(v);
        return true;
    }
    // Null gives the same empty field as a key the record lacks.
    bool null() override { return Value(""); }
    bool boolean(bool b) override { return Value(b ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Value(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(std::to_string(v)); }
    // The number's own text is kept, so its digits do not change on a way through double and back.
    bool number_float(number_float_t, const string_t& raw) override { return Value(raw); }
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t&) override { return true; }
    bool key(string_t& k) override {
        currentKey = k;
        return true;
    }
    // Records lie a level or two down; nesting far deeper is no export.
    static constexpr int kMaxDepth = 64;
    bool TooDeep() {
        error = "it nests arrays and objects more than " + std::to_string(kMaxDepth) + " levels deep";
        return false;
    }
    bool start_object(std::size_t) override {
        // From here depth counts this object but isArray does not yet, so isArray.back() describes
        // the container around it. Records of a top-level array lie at depth 2, those of an array
        // inside a top-level object at depth 3.
        if (++depth > kMaxDepth) return TooDeep();
        // An object directly inside an array, at most two levels down.
        if (!inRecord && depth <= 3 && !isArray.empty() && isArray.back()) {
            inRecord = true;
            recordDepth = depth;
            // Emptied for each record, or a missing key would show the previous record's value.
            row.fields.assign(header.size(), std::string());
        }
        isArray.push_back(false);
        return true;
    }
    bool end_object() override {
        isArray.pop_back();
        // Tested before depth drops: a nested object closes at a greater depth and does not end
        // the record.
        if (inRecord && depth == recordDepth) {
            inRecord = false;
            if (!collecting) {
                if (records == 0) {
                    const CsvRow head{0, header, static_cast<int>(header.size())};
                    if (!sink.Row(head)) return Stop();
                }
                row.line = records + 1;
                row.width = static_cast<int>(row.fields.size());
                if (!sink.Row(row)) return Stop();
            }
            ++records;
            if (maxRows > 0 && records >= maxRows) return Stop();
        }
        --depth;
        return true;
    }
    bool start_array(std::size_t) override {
        if (++depth > kMaxDepth) return TooDeep();
        isArray.push_back(true);
        return true;
    }
    bool end_array() override {
        isArray.pop_back();
        --depth;
        return true;
    }
    bool Stop() {
        stopped = true;
        return false;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        error = "it is not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }
};

// The parse result is ignored: on broken text the keys met so far stay, and Pass parses again and
// reports the error. A key first seen after kDetectLines records never becomes a column. The text
// is held by reference and must outlive this object.
JsonRows::JsonRows(const std::string& text) : text_(text) {
    struct None : RowSink {
        bool Row(const CsvRow&) override { return true; }
    } none;
    Handler keys(none, kDetectLines, nullptr);
    nlohmann::json::sax_parse(text_, &keys, nlohmann::json::input_format_t::json, true, true);
    header_ = std::move(keys.header);
}

bool JsonRows::Pass(RowSink& sink, std::string& why, int maxRows) const {
    Handler h(sink, maxRows, &header_);
    const bool ok = nlohmann::json::sax_parse(text_, &h, nlohmann::json::input_format_t::json, true, true);
    if (!ok && !h.stopped) {
        why = h.error.empty() ? "it is not valid JSON" : h.error;
        return false;
    }
    // A sink may stop at the header row while records is still 0; that counts as success, not as a
    // file without records.
    if (h.records == 0 && !h.stopped) {
        why = "it holds no array of records (objects with a date and a weight)";
        return false;
    }
    return true;
}

}  // namespace pondrel::cli
