// Sort, AutoFilter criteria, remove duplicates, text to columns and
// subtotals against the answers LibreOffice Calc gave for the same lists
// (data/calc_data_reference/calc_data_reference.tsv, made once by
// data/calc_data_reference/make_calc_data_reference.py). Where the rules differ
// on purpose the case is listed with the reason and the engine's own answer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "cmake/kg_test_data_dir.h"
#include "components/engine/cmd/data/tests/data_fixture.h"

namespace kg::sheet {
namespace {

using namespace datatest;

struct Difference {
    // Compared as a string with the dump() of the engine's answer, so it must be compact JSON: a
    // space after a comma is enough to fail the case.
    const char* answer;  // the engine's
    const char* reason;
};

// Keyed by the command and its arguments as the table writes them, joined by a tab.
const std::map<std::string, Difference>& differences() {
    // The test looks a case up by the raw text of its command and arguments, not by parsed JSON.
    // Key order and spacing must therefore match the table exactly, or the case is held to Calc's
    // answer instead.
    static const std::map<std::string, Difference> kDifferences = {
        {"data.filterBy\t" R"({"column": "B", "top": {"count": 30, "percent": true}})",
         {"[2,3,4,5,6,7]", "a percentage of the numbers rounds up (30% of 6 keeps 2); Calc rounds down and keeps 1"}},
        {"data.removeDuplicates\t" R"({"range": "A1:B7", "header": true})",
         {R"([["apple","1"],["pear","2"],["apple","2"],["fig","3"]])",
          "duplicates are found regardless of case, as the spreadsheet's Remove Duplicates does; Calc's filter without duplicates compares with case"}},
        {"data.removeDuplicates\t" R"({"range": "A1:B7", "header": true, "columns": ["A"]})",
         {R"([["apple"],["pear"],["fig"]])", "the same: case is ignored"}},
        {"data.removeDuplicates\t" R"({"range": "A1:A7", "header": true})",
         {R"([["5"],["x"],[""],["7"]])", "an empty key is a key like any other, so the first empty row stays; Calc's filter drops empty rows"}},
        {"data.textToColumns\t" R"({"delimiters": [","], "range": "A1:A3"})",
         {R"([["q,1","2"],["x","say \"hi\"","z"],["ab","c"]])",
          "a qualifier anywhere outside quotes starts quoted text and is dropped; Calc quotes only at the start of a field"}},
    };
    return kDifferences;
}

std::string reference_path() { return std::string(KG_TEST_DATA_DIR) + "/calc_data_reference/calc_data_reference.tsv"; }

std::string text_at(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    return value_display_text(cell_value_at(sheet0(engine), row, col));
}

// The A1 name of the list's bottom right cell, taking the widest row because rows may differ in
// length. Seven rows of at most two columns give row 6, column 1, which is B7. There must be at
// least one row and one non-empty row, since both subtractions are unsigned and would wrap at
// zero.
std::string list_end(const kg::Json& rows) {
    std::size_t width = 0;
    for (const kg::Json& r : rows) width = std::max(width, r.size());
    return cell_ref_to_a1(CellRef{static_cast<std::uint32_t>(rows.size() - 1), static_cast<std::uint32_t>(width - 1)});
}

// The engine's answer in the table's form.
kg::Json engine_answer(const std::string& command, const kg::Json& rows, const kg::Json& args) {
    Engine engine = book_with(rows.dump());
    if (command == "data.filterBy") {
        // The filter has to be on the list before criteria are applied to it. EXPECT is used here
        // because gtest's ASSERT macros need a function that returns void, so a failure is
        // recorded and the code runs on.
        EXPECT_TRUE(run(engine, "data.filter", R"({"range":"A1:)" + list_end(rows) + R"("})").ok());
    }
    const CmdResult r = run(engine, command, args.dump());
    EXPECT_TRUE(r.ok()) << command << " " << args.dump() << " " << error_text(r);
    kg::Json out = kg::Json::array();
    if (command == "data.sort") {
        for (std::uint32_t i = 0; i < rows.size(); ++i) {
            kg::Json row = kg::Json::array();
            for (std::uint32_t c = 0; c < rows[i].size(); ++c) row.push_back(text_at(engine, i, c));
            out.push_back(row);
        }
    } else if (command == "data.filterBy") {
        // Row numbers are zero-based, so 0 is the header and 2 is sheet row 3.
        for (std::uint32_t row : hidden_rows(engine)) out.push_back(row);
    } else if (command == "data.removeDuplicates") {
        std::vector<std::uint32_t> cols;
        if (args.contains("columns")) {
            for (const kg::Json& c : args["columns"]) cols.push_back(*parse_column_letters(c.get<std::string>()));
        } else {
            for (std::uint32_t c = 0; c < rows[0].size(); ++c) cols.push_back(c);
        }
        // A failed command has no result to read. Zero then skips the loop, and the failure
        // recorded above stands.
        const std::uint64_t remaining = r.ok() ? (*r)["remaining"].get<std::uint64_t>() : 0;
        // The rows that stay are expected packed directly under the header, so reading starts at
        // row 1 and ends at the remaining count. With 4 remaining, rows 1 to 4 are read. The cases
        // in the table must have a header for this to hold.
        for (std::uint32_t i = 1; i <= remaining; ++i) {
            kg::Json row = kg::Json::array();
            for (std::uint32_t c : cols) row.push_back(text_at(engine, i, c));
            out.push_back(row);
        }
    } else if (command == "data.textToColumns") {
        for (std::uint32_t i = 0; i < rows.size(); ++i) {
            kg::Json row = kg::Json::array();
            // Eight columns are read whatever the split produced, then empty texts are dropped
            // from the right. Pieces a, empty, b come out as ["a","","b"], with the inner gap
            // kept. A ninth piece would go unseen.
            for (std::uint32_t c = 0; c < 8; ++c) row.push_back(text_at(engine, i, c));
            while (!row.empty() && row.back() == "") row.erase(row.size() - 1);
            out.push_back(row);
        }
    } else if (command == "data.subtotal") {
        const std::uint32_t last = static_cast<std::uint32_t>(rows[0].size() - 1);
        // Subtotals add rows, so the sheet's used range sets the end rather than the length of the
        // input. The answer is a flat list of the last column's texts, not a list of rows.
        const std::optional<RangeRef> used = sheet_used_range(sheet0(engine));
        for (std::uint32_t i = 0; used && i <= used->end.row; ++i) out.push_back(text_at(engine, i, last));
    }
    return out;
}

std::vector<std::string> fields(const std::string& line) {
    // Starts with one empty field, so n tabs give n + 1 fields and empty ones are kept: "a", tab,
    // tab, "b" gives three.
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

TEST(CalcDataReference, DataCommandsAgreeWithCalc) {
    std::ifstream in(reference_path());
    ASSERT_TRUE(in) << reference_path();
    std::size_t compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = fields(line);
        // The columns are command, list, arguments and Calc's answer. This must stop the test,
        // because the lines below index up to f[3].
        ASSERT_EQ(f.size(), 4u) << line;
        const kg::Json rows = *kg::parse_json(f[1]);
        const kg::Json args = *kg::parse_json(f[2]);
        const kg::Json calc = *kg::parse_json(f[3]);
        const kg::Json ours = engine_answer(f[0], rows, args);
        const auto difference = differences().find(f[0] + "\t" + f[2]);
        if (difference != differences().end()) {
            // A listed difference must still be one. If the engine comes to give Calc's answer,
            // this fails and the entry has to go.
            EXPECT_NE(ours, calc) << "now agrees with Calc: " << f[0] << " " << f[2];
            EXPECT_EQ(ours.dump(), difference->second.answer) << f[0] << " " << f[2];
        } else {
            EXPECT_EQ(ours.dump(), calc.dump()) << f[0] << " " << f[2];
        }
        ++compared;
    }
    // Without this a table holding only comments or blank lines would pass with nothing checked.
    EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace kg::sheet
