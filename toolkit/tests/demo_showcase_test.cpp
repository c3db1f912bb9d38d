// The gallery's second page headless: its scripted scenes reach the states
// they show, and its text in many scripts has a glyph for every letter.
#include <gtest/gtest.h>

#include "toolkit/core/headless.h"
#include "toolkit/demo/showcase.h"

namespace kg::toolkit {
namespace {

// Runs the showcase page in a headless window, one batch of events per frame, and aims its clicks
// by the widget records of the latest good frame instead of fixed coordinates. A frame must
// therefore run before the first lookup, and a widget inside a menu can be found only after the
// frame that opened it. Results are read from the drawn shapes, the page's state and the context's
// open popups.
struct Showcase {
    platform::TestClock clock;
    std::shared_ptr<FontSet> fonts = FontSet::from_system(showcase_families()).value();
    // Built from the fonts and the clock, so both must stay declared above it.
    HeadlessWindow window{fonts, clock, {kShowcaseWidth, kShowcaseHeight, 1, Color::rgb(0xFFFFFF)}};
    ShowcaseState state;
    FullOutput last;
    // The reference is to the one stored output, which the next good frame overwrites; a failed
    // frame leaves the previous output in place.
    FullOutput& frame(std::vector<Event> events = {}) {
        clock.advance_ms(16);
        auto f = window.run_frame(std::move(events), [this](Context& ctx) { showcase_app(ctx, state); }, false);
        EXPECT_TRUE(f.ok());
        if (f.ok()) last = std::move(f->output);
        return last;
    }
    // A missing widget fails the test but does not stop it: the caller goes on with the point 0,0.
    Point centre(const std::string& name, WidgetType type) {
        for (const WidgetRecord& r : last.widgets)
            if (r.info && r.info->label == name && r.info->type == type)
                return {r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2};
        ADD_FAILURE() << "no " << name;
        return {};
    }
};

TEST(DemoShowcase, EveryLetterOfTheScriptSamplesHasAGlyph) {
    Showcase s;
    s.frame();
    int samples = 0;
    for (const Shape& shape : s.frame().shapes.shapes) {
        const auto* text = std::get_if<TextShape>(&shape);
        if (!text) continue;
        // A sample counts only if a single shape holds its whole text.
        for (const auto& [script, sample] : script_samples()) samples += text->text == sample;
        const auto layout = s.window.ctx().layout_text(text->text, text->font);
        // Glyph 0 is the font's box for a missing character.
        for (const PlacedGlyph& g : layout->glyphs()) EXPECT_NE(g.glyph.glyph, 0u) << text->text;
    }
    EXPECT_EQ(samples, static_cast<int>(script_samples().size()));
}

TEST(DemoShowcase, ThePaletteOpensInsideTheSubmenuAndChoosesTheFill) {
    Showcase s;
    s.frame();
    const Point format = s.centre("Format", WidgetType::Menu);
    s.frame({PointerMoved{format}, PointerButtonEvent{format, PointerButton::Primary, true, {}},
             PointerButtonEvent{format, PointerButton::Primary, false, {}}});
    const Point colour = s.centre("Colour", WidgetType::Menu);
    // No button is pressed here: moving over the entry is enough to open the submenu.
    s.frame({PointerMoved{{colour.x - 20, colour.y}}});
    s.frame({PointerMoved{colour}});
    const Point fill = s.centre("showcase.fill", WidgetType::ColorSwatch);
    s.frame({PointerMoved{fill}, PointerButtonEvent{fill, PointerButton::Primary, true, {}},
             PointerButtonEvent{fill, PointerButton::Primary, false, {}}});
    // The Format menu, the Colour submenu and the palette.
    EXPECT_EQ(s.window.ctx().memory().popups.size(), 3u);
    s.frame();
    // The palette's second swatch.
    std::vector<Rect> swatches;
    // The palette's swatches have no label, which keeps the labelled fill swatch out of the list.
    for (const WidgetRecord& r : s.last.widgets)
        if (r.info && r.info->type == WidgetType::ColorSwatch && r.info->label.empty()) swatches.push_back(r.rect);
    ASSERT_GE(swatches.size(), 2u);
    const Point orange{swatches[1].x + 5, swatches[1].y + 5};
    s.frame({PointerMoved{orange}});
    s.frame({PointerButtonEvent{orange, PointerButton::Primary, true, {}},
             PointerButtonEvent{orange, PointerButton::Primary, false, {}}});
    EXPECT_EQ(s.state.fill, Color::rgb(0xED7D31));
    EXPECT_EQ(s.state.last_action, "Fill chosen");
    // Choosing a colour closes the palette alone; both menus stay open.
    EXPECT_EQ(s.window.ctx().memory().popups.size(), 2u);
}

}  // namespace
}  // namespace kg::toolkit
