#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace zqtest {

// One row of a table of script calls: an expression and the outcome it must give, with the
// row's line in the file for the failure message.
struct ScriptCaseRow {
    int line;
    std::string expression;
    std::string outcome;
};

// The rows of a table file: "expression<TAB>outcome" per line; empty lines and lines
// starting with '#' are skipped.
inline std::vector<ScriptCaseRow> readScriptCaseRows(const std::string& path) {
    std::vector<ScriptCaseRow> rows;
    std::ifstream in(path);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        const size_t tab = text.find('\t');
        if (tab == std::string::npos) continue;
        rows.push_back({line, text.substr(0, tab), text.substr(tab + 1)});
    }
    return rows;
}

}  // namespace zqtest
