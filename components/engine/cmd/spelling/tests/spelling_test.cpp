// The spelling check, the user dictionary, changing a word and the
// thesaurus, against a small word list put in place of the system's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/spelling/spell_check.h"
#include "components/engine/cmd/spelling/word_list.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

constexpr const char* kWords =
    "the\nThe\nwalk\nmake\nbox\ncity\ndog\ncat\ncar\n  Ten  \ntea\nrun\nrunner\nrunnier\nrunning\nrunnings\n"
    "runningmates\nrunt\nhello\n";

class Spelling : public ::testing::Test {
protected:
    void SetUp() override { override_system_word_list(std::make_shared<const WordList>(word_list_from_text(kWords))); }
    void TearDown() override { override_system_word_list(nullptr); }
    const WordList& list() const { return *system_word_list(); }
};

Engine engine_with_texts(std::initializer_list<std::pair<const char*, const char*>> cells) {
    Engine engine = engine_with_new_book();
    for (const auto& [cell, input] : cells) {
        const std::string args = R"({"cell": ")" + std::string(cell) + R"(", "input": )" + kg::Json(input).dump() + "}";
        EXPECT_TRUE(run(engine, "cell.set", args).ok()) << input;
    }
    return engine;
}

TEST_F(Spelling, WordsAndWhichAreChecked) {
    EXPECT_EQ(split_words("'tis dog's, naïve 3cats--DON'T"),
              (std::vector<std::string>{"tis", "dog's", "naïve", "cats", "DON'T"}));
    EXPECT_TRUE(is_checked_word("DON'T"));
    EXPECT_FALSE(is_checked_word("NASA"));
    EXPECT_FALSE(is_checked_word("a"));
    EXPECT_FALSE(is_checked_word("naïve"));
    EXPECT_TRUE(is_known_word("ten", list(), {}));  // trimmed and lower-cased from the list
    for (const char* word : {"walked", "making", "boxes", "cities", "dog's", "Walks", "runners"})
        EXPECT_TRUE(is_known_word(word, list(), {})) << word;
    for (const char* word : {"dogz", "cars's", "boxy"}) EXPECT_FALSE(is_known_word(word, list(), {})) << word;
    EXPECT_TRUE(is_known_word("KORVA", list(), {"korva"}));
}

TEST_F(Spelling, SuggestionsAndRelatedWords) {
    EXPECT_EQ(spelling_suggestions("Teh", list()), (std::vector<std::string>{"Tea", "Ten", "The"}));
    EXPECT_EQ(spelling_suggestions("cst", list()), (std::vector<std::string>{"cat"}));
    EXPECT_TRUE(spelling_suggestions(std::string(65, 'a'), list()).empty());
    EXPECT_TRUE(related_words("ab", list()).empty());
    // Stem "runni"; runningmates is more than four bytes longer than running.
    EXPECT_EQ(related_words("Running", list()), (std::vector<std::string>{"runnier", "runnings"}));
}

TEST(SpellingLists, CapitalizeFirstLetters) {
    using Words = std::vector<std::string>;
    struct Case { Words in; bool capitalize; Words out; };
    const Case cases[] = {
        {{"apple", "", "b"}, true, {"Apple", "", "B"}},
        {{"apple", "", "b"}, false, {"apple", "", "b"}},
        {{"\xC3\x9F" "ad", "\xC3\xA9t\xC3\xA9"}, true, {"SSad", "\xC3\x89t\xC3\xA9"}},
        {{"1st"}, true, {"1st"}},
    };
    for (const Case& c : cases) EXPECT_EQ(capitalize_first_letters(c.in, c.capitalize), c.out);
}

TEST(SpellingLists, KeepDictionaryWords) {
    WordList list;
    list.words = {"cat", "cart"};
    using Words = std::vector<std::string>;
    EXPECT_EQ(keep_dictionary_words({"cart", "Cat", "cat", "dog", "cart"}, list), (Words{"cart", "cat", "cart"}));
    EXPECT_EQ(keep_dictionary_words({"cat"}, WordList{}), Words{});
    EXPECT_EQ(keep_dictionary_words({}, list), Words{});
}

TEST_F(Spelling, CheckReportsUnknownWordsOfTextCells) {
    Engine engine = engine_with_texts({{"A1", "Teh dog walked"},
                                       {"B1", "NASA and naïve, x"},
                                       {"A2", "=\"dogz\""},
                                       {"B2", "boxes cities dogz"},
                                       {"C3", "hello"}});
    CmdResult r = run(engine, "review.spelling", "{}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["done"], false);
    const kg::Json expected = kg::Json::parse(R"([
        {"cell": "A1", "word": "Teh", "suggestions": ["Tea", "Ten", "The"]},
        {"cell": "B1", "word": "and", "suggestions": []},
        {"cell": "B2", "word": "dogz", "suggestions": ["dog"]}])");
    EXPECT_EQ((*r)["issues"], expected);

    ASSERT_TRUE(run(engine, "review.addToDictionary", R"({"word": "AND"})").ok());
    ASSERT_TRUE(run(engine, "review.addToDictionary", R"({"word": "and"})").ok());
    EXPECT_EQ(engine.prefs.userDictionary, std::vector<std::string>{"AND"});
    r = run(engine, "review.spelling", R"({"range": "B1:C3"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    ASSERT_EQ((*r)["issues"].size(), 1u);
    EXPECT_EQ((*r)["issues"][0]["cell"], "B2");
    r = run(engine, "review.spelling", R"({"range": "C3"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"done", true}, {"issues", kg::Json::array()}}));
}

TEST_F(Spelling, CheckStopsAfterFiveHundredIssues) {
    Workbook workbook = new_workbook();
    Sheet& sheet = *workbook.sheet_mut(0);
    for (std::uint32_t row = 0; row < 600; ++row) sheet.cells.set(row, 0, Cell{Value::text("zzq qqz"), nullptr, 0});
    Engine engine = cmdtest::engine_with(std::move(workbook));
    CmdResult r = run(engine, "review.spelling", "{}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["issues"].size(), 500u);  // the cell that passes 500 is finished
}

TEST_F(Spelling, ChangeSpelling) {
    Engine engine = engine_with_texts({{"B2", "teh cat teh"}, {"A1", "teh Teh"}});
    EXPECT_EQ(error_text(run(engine, "review.changeSpelling", R"({"word": "teh"})")),
              "invalid parameters for `review.changeSpelling`: missing `to`");
    EXPECT_EQ(error_text(run(engine, "review.changeSpelling", R"({"word": "teh", "to": "the"})")),
              "invalid parameters for `review.changeSpelling`: missing `cell`");
    ASSERT_TRUE(run(engine, "review.changeSpelling", R"({"cell": "B2", "word": "teh", "to": "the"})").ok());
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 1, 1), Value::text("the cat teh")));
    // One undo step and one log line for the change, under its own label.
    ASSERT_EQ(engine.active_document()->undo.size(), 3u);
    EXPECT_EQ(engine.active_document()->undo.back().label, "Change");
    EXPECT_EQ(engine.command_log.back().id, "review.changeSpelling");
    EXPECT_EQ(engine.command_log.size(), 3u);
    CmdResult r = run(engine, "review.changeSpelling", R"({"word": "teh", "to": "the", "all": true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 1, 1), Value::text("the cat the")));
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 0, 0), Value::text("the Teh")));
}

// With the undo list full (100 entries), the change is still one step: the
// next undo after it takes back the edit before, not a copy of the change.
TEST_F(Spelling, ChangeSpellingIsOneStepWithAFullUndoList) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell": "A2", "input": "teh cat"})").ok());
    for (int i = 1; i <= 100; ++i)
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell": "A1", "input": ")" + std::to_string(i) + "\"}").ok());
    ASSERT_EQ(engine.active_document()->undo.size(), 100u);
    ASSERT_TRUE(run(engine, "review.changeSpelling", R"({"cell": "A2", "word": "teh", "to": "the"})").ok());
    EXPECT_EQ(engine.active_document()->undo.size(), 100u);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 1, 0), Value::text("teh cat")));
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_TRUE(values_equal(cmdtest::value_at(engine, 0, 0, 0), Value::number(99)));
}

TEST(SpellingWithoutWordList, IsRefusedWhileTheOtherCommandsWork) {
    override_system_word_list(std::make_shared<const WordList>());
    Engine engine = engine_with_new_book();
    EXPECT_EQ(error_text(run(engine, "review.spelling", "{}")),
              "No dictionary is available on this system (Spreadsheet editor uses the system word list).");
    CmdResult r = run(engine, "review.thesaurus", R"({"word": "running"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::Json::array());
    EXPECT_TRUE(run(engine, "review.addToDictionary", R"({"word": "x"})").ok());
    EXPECT_EQ(error_text(run(engine, "review.addToDictionary", "{}")),
              "invalid parameters for `review.addToDictionary`: missing `word`");
    override_system_word_list(nullptr);
}

}  // namespace
}  // namespace kg::sheet
