#include "components/engine/cmd/spelling/spelling_commands.h"

#include <string>
#include <vector>

#include "base/unicode_text.h"
#include "components/engine/cmd/spelling/spell_check.h"
#include "components/engine/cmd/spelling/word_list.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

CmdResult cmd_review_spelling(Engine& engine, kg::Json args) {
    const std::shared_ptr<const WordList> list = system_word_list();
    if (list->empty())
        return CmdError::msg("No dictionary is available on this system (Spreadsheet editor uses the system word list).");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    auto sheet_index = arg_sheet_index(engine, args);
    if (!sheet_index.ok()) return sheet_index.error();
    if (*sheet_index >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const Sheet& sheet = doc->workbook->sheet(*sheet_index);
    RangeRef range;
    if (args.is_object() && args.contains("range")) {
        auto given = arg_single_range(engine, args);
        if (!given.ok()) return given.error();
        range = *given;
    } else {
        range = sheet_used_range(sheet).value_or(RangeRef::cell(doc->selection.active_cell));
    }
    const std::vector<std::string>& user_words = engine.prefs.userDictionary;
    kg::Json issues = kg::Json::array();
    sheet.cells.for_each_in_range(range, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (cell.formula || !cell.value.is_text()) return true;
        for (const std::string& word : split_words(cell.value.as_text())) {
            if (!is_checked_word(word) || is_known_word(word, *list, user_words)) continue;
            issues.push_back(kg::Json{{"cell", cell_ref_to_a1(CellRef{row, col})},
                                      {"suggestions", spelling_suggestions(word, *list)},
                                      {"word", word}});
        }
        return issues.size() < kMaxSpellingIssues;
    });
    const bool done = issues.empty();
    return kg::Json{{"done", done}, {"issues", std::move(issues)}};
}

CmdResult cmd_review_add_to_dictionary(Engine& engine, kg::Json args) {
    const auto word = arg_str(args, "word");
    if (!word) return CmdError::invalid_params("review.addToDictionary", "missing `word`");
    std::vector<std::string>& user_words = engine.prefs.userDictionary;
    for (const std::string& known : user_words)
        if (kg::ascii_iequals(known, *word)) return kg::Json(nullptr);
    user_words.emplace_back(*word);
    return kg::Json(nullptr);
}

CmdResult cmd_review_change_spelling(Engine& engine, kg::Json args) {
    const auto word = arg_str(args, "word");
    if (!word) return CmdError::invalid_params("review.changeSpelling", "missing `word`");
    const auto to = arg_str(args, "to");
    if (!to) return CmdError::invalid_params("review.changeSpelling", "missing `to`");
    if (arg_bool(args, "all") == true) {
        // Every occurrence of no text is no word to change.
        if (word->empty()) return CmdError::invalid_params("review.changeSpelling", "`word` is empty: give the word to change");
        return execute_command(engine, "edit.replace",
                               kg::Json{{"what", *word}, {"with", *to}, {"matchCase", true}, {"all", true}});
    }
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    auto cell = arg_cell_ref(engine, args, "cell", sheet_index);
    if (!cell.ok()) return cell.error();
    if (!*cell) return CmdError::invalid_params("review.changeSpelling", "missing `cell`");
    std::string input = cell_input_text_at(doc->workbook->sheet(sheet_index), (*cell)->row, (*cell)->col);
    if (!word->empty()) {
        if (const std::size_t at = input.find(*word); at != std::string::npos) input.replace(at, word->size(), *to);
    }
    return execute_command(engine, "cell.set", kg::Json{{"cell", cell_ref_to_a1(**cell)}, {"input", input}});
}

CmdResult cmd_review_thesaurus(Engine&, kg::Json args) {
    const std::string word(arg_str(args, "word").value_or(""));
    return kg::Json(related_words(word, *system_word_list()));
}

}  // namespace kg::sheet
