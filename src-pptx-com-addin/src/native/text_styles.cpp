#include "src-pptx-com-addin/src/native/text_styles.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "base/numbers.h"
#include "base/try.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/host/thread_session.h"

namespace kg::addin {

using namespace kg::platform::com;

ComResult<ShapeTextStyle> read_shape_text_style(IDispatch* shape) {
    KG_TRY_ASSIGN(auto range, dispatch_get_path(shape, "TextFrame.TextRange"));
    ShapeTextStyle s;
    KG_TRY_ASSIGN(auto text, dispatch_get_string(range.get(), "Text"));
    s.text = std::move(text);
    KG_TRY_ASSIGN(auto font, dispatch_get_object(range.get(), "Font"));
    KG_TRY_ASSIGN(auto name, dispatch_get_string(font.get(), "Name"));
    s.font_name = std::move(name);
    KG_TRY_ASSIGN(auto color, dispatch_get_object(font.get(), "Color"));
    KG_TRY_ASSIGN(auto rgb, dispatch_get_f64(color.get(), "RGB"));
    s.rgb = saturating_cast<std::int32_t>(rgb);
    KG_TRY_ASSIGN(auto size, dispatch_get_f64(font.get(), "Size"));
    s.size = size;
    for (auto [member, field] : {std::pair{"Bold", &ShapeTextStyle::bold}, std::pair{"Italic", &ShapeTextStyle::italic},
                                 std::pair{"Underline", &ShapeTextStyle::underline}}) {
        KG_TRY_ASSIGN(auto v, dispatch_get_f64(font.get(), member));
        s.*field = saturating_cast<std::int32_t>(v) == -1;
    }
    return s;
}

namespace {

TriState tri_state(double v) { return v == -1 ? TriState::yes : v == 0 ? TriState::no : TriState::mixed; }

}  // namespace

ComResult<std::optional<ShapeStyleReading>> read_shape_style_reading(IDispatch* shape) {
    KG_TRY_ASSIGN(auto range, dispatch_get_path(shape, "TextFrame.TextRange"));
    KG_TRY_ASSIGN(auto text, dispatch_get_string(range.get(), "Text"));
    if (trim_unicode_space(text).empty()) return std::optional<ShapeStyleReading>{};
    KG_TRY_ASSIGN(auto font, dispatch_get_object(range.get(), "Font"));
    KG_TRY_ASSIGN(auto color, dispatch_get_object(font.get(), "Color"));
    KG_TRY_ASSIGN(const double rgb, dispatch_get_f64(color.get(), "RGB"));
    KG_TRY_ASSIGN(auto name, dispatch_get_string(font.get(), "Name"));
    ShapeStyleReading r;
    KG_TRY_ASSIGN(const double size, dispatch_get_f64(font.get(), "Size"));
    KG_TRY_ASSIGN(const double bold, dispatch_get_f64(font.get(), "Bold"));
    KG_TRY_ASSIGN(const double italic, dispatch_get_f64(font.get(), "Italic"));
    KG_TRY_ASSIGN(const double underline, dispatch_get_f64(font.get(), "Underline"));
    if (size > 0) r.size = size;
    if (!name.empty()) r.font = std::move(name);
    if (const auto c = saturating_cast<std::int64_t>(rgb); c >= 0 && c <= 0xFFFFFF) r.colour = std::int32_t(c);
    r.bold = tri_state(bold);
    r.italic = tri_state(italic);
    r.underline = tri_state(underline);
    return std::optional<ShapeStyleReading>{std::move(r)};
}

TextStyleChanges text_style_changes(const DrawnTextStyle& drawn, const ShapeStyleReading& shape) {
    TextStyleChanges out;
    if (!shape.font) {
        out.mixed.push_back("font");
    } else if (!ascii_iequals(*shape.font, drawn.font_family)) {
        out.writes.emplace_back("fontFamily", *shape.font);
    }
    if (!shape.size) {
        out.mixed.push_back("size");
    } else if (drawn.size > 0 && std::fabs(*shape.size - drawn.size) > 0.3) {
        const double base = drawn.document_size.value_or(drawn.size);
        out.writes.emplace_back("fontSize", std::round(*shape.size * base / drawn.size * 100) / 100);
    }
    struct Flag {
        TriState shape;
        bool drawn;
        const char *name, *key, *on, *off;
    };
    for (const Flag& f : {Flag{shape.bold, drawn.bold, "bold", "fontWeight", "bold", "normal"},
                          Flag{shape.italic, drawn.italic, "italic", "fontStyle", "italic", "normal"},
                          Flag{shape.underline, drawn.underline, "underline", "textDecoration", "underline", "none"}}) {
        if (f.shape == TriState::mixed) {
            out.mixed.push_back(f.name);
        } else if ((f.shape == TriState::yes) != f.drawn) {
            out.writes.emplace_back(f.key, f.shape == TriState::yes ? f.on : f.off);
        }
    }
    if (!shape.colour) {
        out.mixed.push_back("colour");
    } else if (*shape.colour != drawn.colour) {
        out.writes.emplace_back("fontColor", hex_colour_text(*shape.colour));
    }
    return out;
}

std::optional<NamedTextStyle> read_named_item_text_style(IDispatch* collection, std::string_view name) {
    Variant key(make_bstr(name));
    auto item = dispatch_call_object(collection, "Item", {*key});
    if (!item) return std::nullopt;
    auto style = read_shape_text_style(item->get());
    if (!style) return std::nullopt;
    return NamedTextStyle{std::string(name), std::move(*item), std::move(*style)};
}

namespace {

using GroupListKey = std::tuple<std::int64_t, std::string, std::size_t>;  // Id, chart id, hash of the document

struct GroupListCache {
    std::map<GroupListKey, std::vector<std::string>> lists;
};

std::map<GroupListKey, std::vector<std::string>>& group_lists() { return this_thread_part<GroupListCache>().lists; }

}  // namespace

std::vector<std::string> read_cached_group_list(IDispatch* group) {
    auto id = dispatch_get_f64(group, "Id");
    if (!id) return {};
    auto tags = read_native_tags(group);
    if (!tags || classify_format(tags->marker) == FormatClass::not_native || tags->id.empty()) return {};
    GroupListKey key{saturating_cast<std::int64_t>(*id), tags->id, std::hash<std::string>{}(tags->document)};
    auto& lists = group_lists();
    if (auto it = lists.find(key); it != lists.end()) return it->second;
    auto doc = parse_stored_document(tags->document);
    if (!doc) return {};
    if (lists.size() >= 256) lists.clear();
    return lists[key] = list_chart_text_elements(*doc);
}

std::size_t cached_group_lists() { return group_lists().size(); }

}  // namespace kg::addin
