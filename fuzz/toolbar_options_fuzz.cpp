// Option values of toolbar controls (they come from chart documents) and
// the text a user types into a colour field: one value a line, the first
// line the typed text. The parsers of colours, line and break styles and
// dash patterns must answer every text with a value or nothing, and what
// they answer must keep its form.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

KG_FUZZ_TARGET(toolbar_options) {
    using namespace kg::addin::toolbar;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= text.size() && lines.size() < 64;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    const std::string typed = lines.empty() ? std::string() : lines.front();
    std::vector<ToolbarOption> options;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        options.push_back({lines[i], kg::Json(lines[i])});
        if (auto hex = kg::addin::popups::normalize_color_text(lines[i])) {
            KG_FUZZ_EXPECT(hex->size() == 7 && (*hex)[0] == '#');
            for (char c : hex->substr(1)) KG_FUZZ_EXPECT((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
            KG_FUZZ_EXPECT(parse_kit_hex_color(lines[i]).has_value());
        }
        if (auto brk = break_style_option(lines[i])) KG_FUZZ_EXPECT(brk->caption.ends_with("px"));
        if (auto line = line_style_option(lines[i])) KG_FUZZ_EXPECT(!line->caption.empty());
        (void)dash_style_index(lines[i]);
    }
    const kg::Json value = typed_color_value(options, typed);
    KG_FUZZ_EXPECT(value.is_string());
    const auto [rows, sources] = dropdown_items(options, true, false, true);
    KG_FUZZ_EXPECT(rows.size() == sources.size() && rows.size() >= options.size());
    for (std::size_t current = 0; current <= options.size(); ++current) {
        (void)current_option_preview("x.dashArray", options, current);
        const ToolbarControl control{"generalChart.quickStyle.fontColor", typed, std::nullopt,
                                     ChoiceAction{options, current}, false};
        (void)build_kit_control(control);
        if (auto swatch = current_swatch_color(control.action)) KG_FUZZ_EXPECT(swatch->size() == 7);
    }
    return 0;
}
