/*
 * Checks the edit journal's free functions and text helpers, which the tests call directly. The
 * first test walks the state the journal keeps between calls, so it resets the journal before and
 * after, and its steps build on one another. The others compare the results of text helpers, then
 * run the put-back against a small fake host that serves one document and records each accepted
 * write as "id=text".
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/unused_slide_actions.h"
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"

namespace kg::addin {
namespace {

TEST(TextEditJournal, EditingChartChangesNoticesStoredEditsAndOutcomes) {
    reset_edit_journal();
    set_editing_chart("pptcom:a");
    EXPECT_TRUE(is_editing_chart("pptcom:a", false));
    EXPECT_FALSE(is_editing_chart("pptcom:a", true));  // the add-in is storing the edit itself
    EXPECT_FALSE(is_editing_chart("pptcom:b", false));
    set_editing_chart(std::nullopt);
    EXPECT_FALSE(is_editing_chart("pptcom:a", false));

    // Two notes followed by one successful take: the mark is a flag, not a counter, and taking it
    // clears it.
    note_chart_changed("pptcom:a");
    note_chart_changed("pptcom:a");
    EXPECT_TRUE(take_chart_changed("pptcom:a"));
    EXPECT_FALSE(take_chart_changed("pptcom:a"));

    show_text_put_back_notice("pptcom:a", 1000);
    EXPECT_EQ(notice_for("pptcom:a", 1000), std::string(kTextPutBackNotice));
    // The notice shown at 1000 lasts until 7000. Asking for another chart at 6999 returns nothing,
    // while asking at 7000 drops the notice for every chart, which is why "pptcom:a" gets nothing
    // below even at the earlier time 1001.
    EXPECT_EQ(notice_for("pptcom:b", 6999), std::nullopt);
    EXPECT_EQ(notice_for("pptcom:b", 7000), std::nullopt);  // expired: gone
    EXPECT_EQ(notice_for("pptcom:a", 1001), std::nullopt);

    // Nine pairs keep the last eight; one more of another chart pushes out
    // the oldest again.
    for (int i = 0; i < 9; ++i) remember_stored_edit("pptcom:a", "textBox-" + std::to_string(i));
    remember_stored_edit("pptcom:b", "title");
    remember_stored_edit("pptcom:a", "textBox-3");  // moves to the newest place
    // The eight places are shared by all charts. After the loop textBox-1 to textBox-8 remain,
    // "title" pushes out textBox-1, and repeating textBox-3 moves it without using another place.
    EXPECT_EQ(stored_edit_targets("pptcom:a"),
              (std::vector<std::string>{"textBox-2", "textBox-4", "textBox-5", "textBox-6", "textBox-7", "textBox-8", "textBox-3"}));
    EXPECT_EQ(stored_edit_targets("pptcom:b"), (std::vector<std::string>{"title"}));

    EXPECT_EQ(edit_journal_snapshot(), (Json{{"ended", 0}, {"last", nullptr}}));
    record_edit_outcome("stored", "pptcom:a", "title");
    record_edit_outcome("cancelled", "pptcom:a", "subtitle");
    EXPECT_EQ(edit_journal_snapshot(),
              (Json{{"ended", 2}, {"last", {{"outcome", "cancelled"}, {"chart_ref", "pptcom:a"}, {"key", "subtitle"}}}}));
    reset_edit_journal();
}

TEST(TextEditJournal, FullTextsAndCarets) {
    EXPECT_TRUE(shape_needs_full_text("A\rB", "A B"));
    EXPECT_FALSE(shape_needs_full_text("A B", "A B"));
    EXPECT_FALSE(shape_needs_full_text("A C", "A B"));  // the user changed the words
    EXPECT_TRUE(shape_needs_full_text("A \u2026", "A B C"));
    // Carets count characters, not UTF-8 bytes: 3 is just after the ellipsis, which stands for the
    // cut-off rest, so it maps to the stored end, 6.
    EXPECT_EQ(map_caret_to_stored("ab\u2026", "abcdef", 3), 6u);
    EXPECT_EQ(map_caret_to_stored("a  b", "a b", 4), 3u);
    EXPECT_EQ(map_caret_to_stored("abc", "abc", 0), 0u);
    EXPECT_EQ(map_caret_to_stored("axc", "abc", 3), 1u);  // stops at the first real difference
    // The result counts decoded characters, so the end is 3 although the markup is 7 bytes long.
    EXPECT_EQ(map_caret_to_stored("a&b", "a&amp;b", 3), 3u);
}

// A host holding one chart document; it records the texts it was asked to set.
struct PutBackHost final : UnusedSlideActions {
    Result<Json> document = Json::object();
    bool refuse_set = false;
    std::vector<std::string> set_texts;
    Result<Json> slide_chart_document(const std::string& chart_ref) override {
        if (chart_ref != "pptcom:a") return Error{"no_chart", "no chart"};
        return document;
    }
    Result<void> write_element_text(const std::string&, std::string_view id, std::string_view text, bool undo) override {
        // Only a write with undo set is recorded, so a put-back that left it out would fail the
        // test.
        if (refuse_set || !undo) return unused();
        set_texts.push_back(std::string(id) + "=" + std::string(text));
        return {};
    }
};

TEST(TextEditJournal, LineBreaksNormalised) {
    struct Case { std::string text, want; };
    // A CR LF pair counts as one break, so the first case has two breaks between the letters, and
    // breaks at the end are dropped.
    const Case cases[] = {
        {"a\r\n\nb\r\r", "a\r\rb"},
        {"\r\r\r", ""},
        {"x\vy\n", "x\ry"},
        {"gr\xc3\xbc\nn \xe2\x82\xac", "gr\xc3\xbc\rn \xe2\x82\xac"},  // other bytes stay as they are
    };
    for (const Case& c : cases) EXPECT_EQ(normalize_line_breaks(c.text), c.want) << c.text;
}

TEST(TextEditJournal, StartRecordOwnsItsTextsAndPassesTheValueThrough) {
    struct Case {
        std::string first, second;
        std::uint64_t value;
    };
    const Case cases[] = {
        {"pptcom:7", "title", 0},
        {"", "", 1},
        {std::string("a\0b", 3), "axisTitle-left", UINT64_MAX},  // sized texts, inner NUL kept
    };
    for (const Case& c : cases) {
        std::string first = c.first, second = c.second;
        const TextEditStartRecord record = text_edit_start_record(first, second, c.value);
        // The caller's buffers may go away at once: the record keeps its own.
        first.assign(first.size(), '#');
        second.assign(second.size(), '#');
        EXPECT_EQ(record, (TextEditStartRecord{2, c.first, c.second, c.value, 0})) << c.second;
    }
}

TEST(TextEditJournal, PutBackWritesTheStoredMarkupAsEditTextOrSaysWhyNot) {
    PutBackHost host;
    host.document = Json{{"title", {{"text", "Sales<br>North &amp; South"}}}};
    EXPECT_TRUE(put_back_stored_text(host, "pptcom:a", "title"));
    EXPECT_EQ(host.set_texts, std::vector<std::string>{"title=Sales\rNorth & South"});

    // Emptied so that the check after the two failing calls proves neither wrote anything.
    host.set_texts.clear();
    EXPECT_FALSE(put_back_stored_text(host, "pptcom:a", "subtitle"));  // the target has no text
    EXPECT_FALSE(put_back_stored_text(host, "pptcom:b", "title"));     // the document cannot be read
    EXPECT_TRUE(host.set_texts.empty());
    // The text can now be read but the write is refused, and that failure must reach the caller
    // too.
    host.refuse_set = true;
    EXPECT_FALSE(put_back_stored_text(host, "pptcom:a", "title"));
}

}  // namespace
}  // namespace kg::addin
