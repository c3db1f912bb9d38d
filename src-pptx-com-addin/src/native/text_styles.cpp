/*
 * Reads the text and format of host shapes through late-bound calls, and keeps a per-thread list
 * of the text elements each chart group's document can carry. Format reads run from the named item
 * through its TextRange to the Font, and turn the host's values for mixed formats into empty
 * optionals. The list cache is separate from this and is looked up by group Id, chart id and
 * document hash.
 */
#include "src-pptx-com-addin/src/native/text_styles.h"

#include <functional>
#include <map>
#include <tuple>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {

// A tri-state read: -1 true, 0 false, anything else (msoTriStateMixed, -2,
// for a range of several formats) none.
std::optional<bool> tri_state(double v) {
    // The saturating cast keeps a number outside the 32-bit range from being an undefined
    // conversion.
    const auto i = saturating_cast<std::int32_t>(v);
    if (i == -1) return true;
    if (i == 0) return false;
    return std::nullopt;
}

// A failed read of any property fails the whole call, so a format with gaps means mixed and not
// unreadable.
ComResult<ShownTextFormat> read_range_format(IDispatch* range) {
    KG_TRY_ASSIGN(auto font, dispatch_get_object(range, "Font"));
    ShownTextFormat f;
    KG_TRY_ASSIGN(auto name, dispatch_get_string(font.get(), "Name"));
    // An empty name is taken as no single font for the range.
    if (!name.empty()) f.font = std::move(name);
    KG_TRY_ASSIGN(auto size, dispatch_get_f64(font.get(), "Size"));
    if (size > 0) f.size = size;  // a mixed size reads negative
    for (auto [member, field] : {std::pair{"Bold", &ShownTextFormat::bold}, std::pair{"Italic", &ShownTextFormat::italic},
                                 std::pair{"Underline", &ShownTextFormat::underline}}) {
        KG_TRY_ASSIGN(auto v, dispatch_get_f64(font.get(), member));
        f.*field = tri_state(v);
    }
    KG_TRY_ASSIGN(auto color, dispatch_get_object(font.get(), "Color"));
    KG_TRY_ASSIGN(auto rgb, dispatch_get_f64(color.get(), "RGB"));
    // A mixed colour reads negative; only a 24-bit value is a colour.
    if (const auto v = saturating_cast<std::int64_t>(rgb); v >= 0 && v <= 0xFFFFFF) f.rgb = std::int32_t(v);
    return f;
}

}  // namespace

ComResult<ShapeTextStyle> read_shape_text_style(IDispatch* shape) {
    KG_TRY_ASSIGN(auto range, dispatch_get_path(shape, "TextFrame.TextRange"));
    ShapeTextStyle s;
    KG_TRY_ASSIGN(auto text, dispatch_get_string(range.get(), "Text"));
    s.text = std::move(text);
    KG_TRY_ASSIGN(auto format, read_range_format(range.get()));
    s.format = std::move(format);
    return s;
}

std::optional<NamedTextStyle> read_named_item_text_style(IDispatch* collection, std::string_view name) {
    Variant key(make_bstr(name));
    auto item = dispatch_call_object(collection, "Item", {*key});
    if (!item) return std::nullopt;
    auto style = read_shape_text_style(item->get());
    if (!style) return std::nullopt;
    // The item is handed on with its style, so a caller can write to the very shape that was read
    // without looking it up again.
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
    // Failures return before the cache is touched, so an empty result from here is not remembered
    // and the next call reads again.
    if (!tags || classify_format(tags->marker) == FormatClass::not_native || tags->id.empty()) return {};
    // An edited document hashes to a new key, so its list is read afresh; the old entry stays
    // until the map is cleared.
    GroupListKey key{saturating_cast<std::int64_t>(*id), tags->id, std::hash<std::string>{}(tags->document)};
    auto& lists = group_lists();
    if (auto it = lists.find(key); it != lists.end()) return it->second;
    auto doc = parse_stored_document(tags->document);
    if (!doc) return {};
    // Clearing at 256 before the insert keeps the map at 256 entries at most; a dropped list is
    // parsed again when next asked for.
    if (lists.size() >= 256) lists.clear();
    return lists[key] = list_chart_text_elements(*doc);
}

std::size_t cached_group_lists_for_tests() { return group_lists().size(); }

}  // namespace kg::addin
