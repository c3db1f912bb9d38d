// The toolbar's in-place text field: its box under the item, its picture
// (text, selection, caret) and the character a press lands on. Texts are
// measured at half the font size per byte: at scale 1 a character is 6 px.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui/kit/text_field.h"

namespace kg::addin::kit {
namespace {

const MeasureText kFieldMeasure = [](std::string_view text, double size, std::uint32_t) {
    return double(text.size()) * size * 0.5;
};

std::vector<RectShape> rects(const DrawList& list) {
    std::vector<RectShape> out;
    for (const KitShape& s : list)
        if (const auto* r = std::get_if<RectShape>(&s)) out.push_back(*r);
    return out;
}
std::vector<TextShape> texts(const DrawList& list) {
    std::vector<TextShape> out;
    for (const KitShape& s : list)
        if (const auto* t = std::get_if<TextShape>(&s)) out.push_back(*t);
    return out;
}

TEST(KitTextField, StandsUnderItsItemScaled) {
    EXPECT_EQ(text_field_box(KitRect{10, 20, 60, 46}, 1.0), (KitRect{10, 48, 210, 78}));
    EXPECT_EQ(text_field_box(KitRect{10, 20, 60, 46}, 1.5), (KitRect{10, 49, 310, 94}));
    // A combo's field lies over its item: 20 px high, centred on 26 px; never
    // higher than the item.
    EXPECT_EQ(combo_field_box(KitRect{10, 20, 60, 46}, 1.0), (KitRect{10, 23, 60, 43}));
    EXPECT_EQ(combo_field_box(KitRect{10, 20, 60, 36}, 1.0), (KitRect{10, 20, 60, 36}));
}

TEST(KitTextField, DrawsTheSelectionUnderItsTextAndTheCaretAtTheCursor) {
    const KitRect box{0, 0, 200, 30};
    toolkit::LineEdit edit = toolkit::LineEdit::all_selected("abcd");
    DrawList list = paint_text_field(box, edit, 1.0, default_theme(), kFieldMeasure);
    // Face, selection, caret; the text, then the selected text over its shade.
    std::vector<RectShape> r = rects(list);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].rect, box);
    EXPECT_EQ(r[1].rect, (KitRect{6, 6, 6 + 4 * 6, 24}));
    EXPECT_EQ(r[2].rect.left, 6 + 4 * 6) << "the caret at the end";
    std::vector<TextShape> t = texts(list);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "abcd");
    EXPECT_EQ(t[1].text, "abcd");
    EXPECT_EQ(t[1].color, default_theme()[19]);
    // Nothing selected: no shade, the caret where the cursor is.
    toolkit::line_edit_place(edit, 1, false);
    list = paint_text_field(box, edit, 1.0, default_theme(), kFieldMeasure);
    r = rects(list);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].rect.left, 6 + 6);
    EXPECT_EQ(texts(list).size(), 1u);
    // The caret's off phase of its blink: the field and its text alone.
    list = paint_text_field(box, edit, 1.0, default_theme(), kFieldMeasure, false);
    ASSERT_EQ(rects(list).size(), 1u);
    EXPECT_EQ(rects(list)[0].rect, box);
    EXPECT_EQ(texts(list).size(), 1u);
}

TEST(KitTextField, ALongTextScrollsToKeepTheCaretInView) {
    // 188 px inside: 31 characters fit.
    const KitRect box{0, 0, 200, 30};
    toolkit::LineEdit edit = toolkit::LineEdit::all_selected(std::string(40, 'x') + "END");
    toolkit::line_edit_place(edit, edit.text.size(), false);
    const std::vector<TextShape> t = texts(paint_text_field(box, edit, 1.0, default_theme(), kFieldMeasure));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text.size(), 31u);
    EXPECT_EQ(t[0].text.substr(28), "END");
    // At the start the text shows from its first character.
    toolkit::line_edit_place(edit, 0, false);
    EXPECT_EQ(texts(paint_text_field(box, edit, 1.0, default_theme(), kFieldMeasure))[0].text, std::string(31, 'x'));
}

TEST(KitTextField, APressLandsOnTheNearestCharacterBoundary) {
    const KitRect box{100, 0, 300, 30};
    const toolkit::LineEdit edit = toolkit::LineEdit::all_selected("abcd");
    EXPECT_EQ(text_field_index_at(box, edit, 100, 1.0, kFieldMeasure), 0u);
    EXPECT_EQ(text_field_index_at(box, edit, 106 + 8, 1.0, kFieldMeasure), 1u);
    EXPECT_EQ(text_field_index_at(box, edit, 106 + 10, 1.0, kFieldMeasure), 2u);
    EXPECT_EQ(text_field_index_at(box, edit, 290, 1.0, kFieldMeasure), 4u);
}

}  // namespace
}  // namespace kg::addin::kit
