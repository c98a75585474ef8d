#pragma once
// Where an import's rows come from: delimited text, or the records of a JSON
// file read as a stream of events. Both feed the same RowSink, so the
// layout detection and the row reader do not know which they were given.
#include <string>
#include <vector>

#include "cli/csv_text.h"

namespace pondrel::cli {

inline constexpr int kDetectLines = 60;  // lines (JSON records) read to find the header and delimiter

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual bool Pass(RowSink& sink, std::string& why, int maxRows) const = 0;
    virtual const char* RowWord() const { return "line"; }
};

class TextRows : public RowSource {
public:
    TextRows(const std::string& text, char delimiter) : text_(text), delimiter_(delimiter) {}
    bool Pass(RowSink& sink, std::string& why, int maxRows) const override {
        return ForEachRow(text_, delimiter_, sink, why, maxRows);
    }

private:
    const std::string& text_;
    char delimiter_;
};

// The objects of a JSON array (at the top, or the one array an object at
// the top holds) as rows: the keys of the first records (in the order met)
// are the header, each object a row of its scalar values. Read as a stream
// of events, so a large file is never held as a tree.
class JsonRows : public RowSource {
public:
    explicit JsonRows(const std::string& text);
    const char* RowWord() const override { return "record"; }
    bool Pass(RowSink& sink, std::string& why, int maxRows) const override;

private:
    struct Handler;
    const std::string& text_;
    std::vector<std::string> header_;
};

}  // namespace pondrel::cli
