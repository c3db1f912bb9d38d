// Shared fixtures of the command engine tests: an engine with one document,
// commands run with JSON text arguments, and the document's saved form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet::cmdtest {

inline kg::Json args_of(const std::string& text) {
    auto parsed = kg::parse_json(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : kg::Json();
}

inline CmdResult run(Engine& engine, std::string_view id, const std::string& args = "{}") {
    return execute_command(engine, id, args_of(args));
}

inline std::string error_text(const CmdResult& result) { return result.ok() ? "(ok)" : result.error().text(); }

// The engine with one document of the given workbook.
inline Engine engine_with(Workbook workbook) {
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(workbook), std::nullopt, "Book1"));
    return engine;
}

// A data bar over `range` whose ends are the formulas, as a file may hold
// it (a relative end too, which the rule command refuses).
inline CondFormat data_bar_with_formula_ends(std::string_view range, std::string min, std::string max) {
    CondFormat bar;
    bar.ranges = {*parse_range_ref(range)};
    bar.priority = 1;
    bar.rule.kind = CfRuleKind::DataBar;
    bar.rule.min = CfValue{CfValue::Kind::Formula, 0, std::move(min)};
    bar.rule.max = CfValue{CfValue::Kind::Formula, 0, std::move(max)};
    bar.rule.color = Color::from_rgb(0x638EC6);
    return bar;
}

inline Engine engine_with_new_book() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    return engine;
}

// The active document's workbook as the JSON writer saves it.
inline std::string saved_text(const Engine& engine) {
    auto text = io::write_workbook_json(*engine.active_document()->workbook);
    EXPECT_TRUE(text.ok());
    return text.ok() ? *text : std::string();
}

inline Value value_at(const Engine& engine, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    return cell_value_at(engine.active_document()->workbook->sheet(sheet), row, col);
}

// Each of the cells (row, column) of the first sheet holds what a
// recalculation of the whole book gives: an edit that recalculated only
// part of it left nothing behind.
inline void expect_whole_recalc_values(const Engine& engine, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& cells) {
    Workbook whole = clone_workbook(*engine.active_document()->workbook);
    CalcEngine calc;
    recalc_full(calc, whole);
    for (const auto& [row, col] : cells)
        EXPECT_TRUE(values_equal(cell_value_at(whole.sheet(0), row, col), value_at(engine, 0, row, col)))
            << "row " << row << ", column " << col;
}

// The rows of a committed reference table (tab-separated, one record a
// line; blank lines and lines starting with "#" skipped), as their fields.
inline std::vector<std::vector<std::string>> tsv_rows(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string>& fields = rows.emplace_back();
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
    }
    return rows;
}

// Where two saved forms differ: the first few JSON paths, each with both
// values shortened, so that a failure names what was lost.
inline void json_differences(const kg::Json& a, const kg::Json& b, const std::string& path, std::vector<std::string>& out) {
    constexpr std::size_t kShown = 6;
    if (out.size() >= kShown || a == b) return;
    if (a.is_object() && b.is_object()) {
        std::set<std::string> keys;
        for (auto it = a.begin(); it != a.end(); ++it) keys.insert(it.key());
        for (auto it = b.begin(); it != b.end(); ++it) keys.insert(it.key());
        for (const std::string& key : keys) {
            const auto ia = a.find(key);
            const auto ib = b.find(key);
            json_differences(ia != a.end() ? *ia : kg::Json("(absent)"), ib != b.end() ? *ib : kg::Json("(absent)"),
                             path + "/" + key, out);
        }
        return;
    }
    if (a.is_array() && b.is_array()) {
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
            json_differences(i < a.size() ? a[i] : kg::Json("(absent)"), i < b.size() ? b[i] : kg::Json("(absent)"),
                             path + "/" + std::to_string(i), out);
        return;
    }
    const auto shortened = [](const kg::Json& v) {
        std::string text = v.dump();
        return text.size() > 160 ? text.substr(0, 160) + "..." : text;
    };
    out.push_back(path + ": " + shortened(a) + " vs " + shortened(b));
}

}  // namespace kg::sheet::cmdtest
