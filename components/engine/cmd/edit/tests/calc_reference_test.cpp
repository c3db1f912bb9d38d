// Find and replace against the answers LibreOffice Calc gave for the same
// texts and options (calc_reference/calc_reference.tsv, made once by
// calc_reference/make_calc_reference.py). Where the rules differ on purpose
// the row is listed with the reason and the engine's own answer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "base/unicode_text.h"
#include "cmake/kg_test_data_dir.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;

// One row where the engine is meant to differ. The answer replaces the expected one from the file;
// the reason is for the reader and no check uses it.
struct FindDifference {
    const char* answer;  // the engine's
    const char* reason;
};

// Keyed by the row's fields after its kind, joined by tabs.
const std::map<std::string, FindDifference>& find_differences() {
    static const std::map<std::string, FindDifference> kDifferences = {
        {"~*\tfalse\tfalse", {"A3", "\"~\" escapes the next character (\"~*\" is a literal \"*\"); Calc's wildcards take \"~\" as itself"}},
        {"~?\tfalse\tfalse", {"A8", "\"~?\" is a literal \"?\"; Calc reads \"~\" as itself"}},
        {"Straße\tSS\ts\tfalse", {"Straße", "without matchCase texts are compared in their lower-case forms (ß stays ß); Calc folds case (ß matches ss)"}},
    };
    return kDifferences;
}

// The data lies beside the test data directory, not in it, hence the step up.
std::string data_path(const char* name) {
    return std::string(KG_TEST_DATA_DIR) + "/../calc_reference/" + name;
}

TEST(CalcReference, FindAndReplaceAgreeWithCalc) {
    std::ifstream in(data_path("calc_reference.tsv"));
    ASSERT_TRUE(in) << data_path("calc_reference.tsv");
    std::vector<std::string> texts;
    std::size_t compared = 0;
    for (std::string line; std::getline(in, line);) {
        // This header fills `texts`, which the find rows put into column A, so it has to come
        // before them in the file. It also has to be tested before the general skip of lines
        // starting with `#`. The 18 is the length of the prefix.
        if (line.starts_with("# texts searched: ")) {
            for (std::string_view t : kg::split_at(std::string_view(line).substr(18), '\t')) texts.emplace_back(t);
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> f;
        for (std::string_view piece : kg::split_at(line, '\t')) f.emplace_back(piece);
        // Takes what lies between the first and the last tab, which drops the kind and Calc's
        // answer. A find row for `~*` with false and false gives the key `~*`, false, false, as
        // written in find_differences.
        const std::string key = line.substr(line.find('\t') + 1, line.rfind('\t') - line.find('\t') - 1);
        std::string expected = f.back();
        if (auto d = find_differences().find(key); d != find_differences().end()) expected = d->second.answer;
        // A new engine for each row keeps the cells written for one comparison out of the next.
        Engine engine = engine_with_new_book();
        std::string ours;
        if (f[0] == "find") {
            kg::Json rows = kg::Json::array();
            for (const std::string& t : texts) rows.push_back(kg::Json::array({t}));
            ASSERT_TRUE(execute_command(engine, "range.setValues", kg::Json{{"range", "A1"}, {"values", rows}}).ok());
            const CmdResult r = execute_command(
                engine, "edit.find",
                kg::Json{{"what", f[1]}, {"matchCase", f[2] == "true"}, {"wholeCell", f[3] == "true"}, {"all", true}});
            // A find without matches is an error and leaves `ours` empty, which agrees with an
            // empty answer field in the row.
            if (r.ok()) {
                for (const kg::Json& m : (*r)["results"]) ours += (ours.empty() ? "" : " ") + m["cell"].get<std::string>();
            }
        } else {
            ASSERT_EQ(f[0], "replace");
            ASSERT_TRUE(execute_command(engine, "range.setValues", kg::Json{{"range", "A1"}, {"values", {{f[1]}}}}).ok());
            const CmdResult r = execute_command(
                engine, "edit.replace", kg::Json{{"what", f[2]}, {"with", f[3]}, {"matchCase", f[4] == "true"}});
            ASSERT_TRUE(r.ok()) << error_text(r);
            ours = cell_input_text_at(engine.active_document()->workbook->sheet(0), 0, 0);
        }
        EXPECT_EQ(ours, expected) << line;
        ++compared;
    }
    // Without this, a file holding nothing but comments would pass with no row compared.
    EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace kg::sheet
