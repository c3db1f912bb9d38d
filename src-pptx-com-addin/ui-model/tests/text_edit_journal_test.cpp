#include <string>

#include <gtest/gtest.h>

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

    note_chart_changed("pptcom:a");
    note_chart_changed("pptcom:a");
    EXPECT_TRUE(take_chart_changed("pptcom:a"));
    EXPECT_FALSE(take_chart_changed("pptcom:a"));

    show_text_put_back_notice("pptcom:a", 1000);
    EXPECT_EQ(notice_for("pptcom:a", 1000), std::string(kTextPutBackNotice));
    EXPECT_EQ(notice_for("pptcom:b", 6999), std::nullopt);
    EXPECT_EQ(notice_for("pptcom:b", 7000), std::nullopt);  // expired: gone
    EXPECT_EQ(notice_for("pptcom:a", 1001), std::nullopt);

    // Nine pairs keep the last eight; one more of another chart pushes out
    // the oldest again.
    for (int i = 0; i < 9; ++i) remember_stored_edit("pptcom:a", "textBox-" + std::to_string(i));
    remember_stored_edit("pptcom:b", "title");
    remember_stored_edit("pptcom:a", "textBox-3");  // moves to the newest place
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

TEST(TextEditJournal, CutCopiesLineBreaksAndCarets) {
    EXPECT_TRUE(shows_cut_text("Quarterly reve\u2026", "Quarterly revenue by region"));
    EXPECT_FALSE(shows_cut_text("Quarterly revenue by region", "Quarterly revenue by region"));
    EXPECT_TRUE(same_words(" A \u00A0B", "A<br>B"));
    EXPECT_TRUE(shape_needs_full_text("A\rB", "A B"));
    EXPECT_FALSE(shape_needs_full_text("A B", "A B"));
    EXPECT_FALSE(shape_needs_full_text("A C", "A B"));  // the user changed the words
    EXPECT_TRUE(shape_needs_full_text("A \u2026", "A B C"));
    EXPECT_EQ(map_caret_to_stored("ab\u2026", "abcdef", 3), 6u);
    EXPECT_EQ(map_caret_to_stored("a  b", "a b", 4), 3u);
    EXPECT_EQ(map_caret_to_stored("abc", "abc", 0), 0u);
    EXPECT_EQ(map_caret_to_stored("axc", "abc", 3), 1u);  // stops at the first real difference
    EXPECT_EQ(map_caret_to_stored("a&b", "a&amp;b", 3), 3u);
}

}  // namespace
}  // namespace kg::addin
