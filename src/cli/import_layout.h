#pragma once
// How an export is laid out: its delimiter, its header (in the rows, in a
// comment line, or none) and the columns it names, tried on the first rows
// under each delimiter. The options of the import that steer it live here
// because the detection is their first reader.
#include <QString>
#include <QTimeZone>
#include <string>

#include "cli/columns.h"
#include "cli/day_weights.h"

namespace pondrel::cli {

struct ImportOptions {
    char delimiter = 0;  // 0: detect
    ColumnRequest columns;
    Unit unit = Unit::Unknown;
    QString dateFormat;
    SameDay sameDay = SameDay::First;
    bool replace = false, skipBad = false, dryRun = false;
};

struct Detected {
    char delimiter = ',';
    Columns columns;
    Unit commentUnit = Unit::Unknown;
};

// The delimiter and columns that read the first rows of `text` best; fails
// the command, naming `input`, when none reads them.
Detected DetectLayout(const std::string& input, const std::string& text, const ImportOptions& opt,
                      const QTimeZone& local, bool json);

}  // namespace pondrel::cli
