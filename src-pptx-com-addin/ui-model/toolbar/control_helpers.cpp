/*
 * Reads loosely typed JSON for the control builders and turns pieces of it into toolbar data.
 * Lookups go through module_member, which answers a wrong shape with nullptr, so the text, config
 * and label readers can fall back without checks in their callers. The JSON arguments are left
 * unchanged; add_current_colour_option is the one function that alters what it is given, by
 * growing the caller's option list.
 */
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"

#include <limits>

#include "base/hex_digit.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"

namespace kg::addin::toolbar {

// The pointer leads into the object itself, so it holds only while that object lives and is not
// modified. A member that is present but null gives a non-null pointer, which is why callers still
// test the type.
const Json* module_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& module_config(const Json& module) {
    // The static null gives the returned reference something lasting to refer to when there is no
    // config. Otherwise the reference points into the module, which must outlive it.
    static const Json kNull;
    const Json* config = module_member(module, "config");
    return config != nullptr ? *config : kNull;
}

std::string module_section_label(const Json& module, std::string_view fallback) {
    return text_member_or(module, "label", fallback);
}

std::string text_member_or(const Json& object, std::string_view key, std::string_view fallback) {
    const Json* value = module_member(object, key);
    // An empty text is still a text and is returned as it is; the fallback covers a missing member
    // or another type.
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(fallback);
}


namespace {


bool is_offered_colour(std::string_view text) {
    if (text.starts_with("rgb")) return true;
    // Four characters are "#" with three digits and seven are "#" with six, so "#1a2b3c" passes
    // and a nine-character "#1a2b3c4d" does not. Texts starting with "rgb" were accepted above on
    // that prefix alone.
    if (text.size() != 4 && text.size() != 7) return false;
    if (text.front() != '#') return false;
    for (char c : text.substr(1))
        if (!is_hex_digit(c)) return false;
    return true;
}

}  // namespace

std::string_view control_key_label(std::string_view key) {
    if (key == "labelText") return "Label";
    if (key == "quickStyle") return "Quick style";
    if (key == "displayType") return "Show";
    if (key == "formatInput") return "Format";
    if (key == "seriesVisibility") return "Manage series";
    // An unknown key comes back as the same view, so the result lasts no longer than the caller's
    // text.
    return key;
}

std::string remove_spaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

std::pair<bool, std::optional<std::size_t>> add_current_colour_option(std::vector<ToolbarOption>& options, bool found,
                                                                      std::optional<std::size_t> index,
                                                                      std::string_view colour) {
    const std::string_view trimmed = trim_unicode_space(colour);
    if (trimmed.empty() || !is_offered_colour(trimmed)) return {found, index};
    if (found) return {true, index};
    // Both the caption and the stored value are the trimmed text. With five options present the
    // new one lands at index 5, which is what the caller gets back.
    options.push_back(ToolbarOption{std::string(trimmed), Json(std::string(trimmed))});
    return {true, options.size() - 1};
}

Json json_object_with_key_set(const Json& object, std::string_view key, Json value) {
    // A null, an array or a plain value is replaced by a new object, because setting a text key on
    // most of these would throw.
    Json out = object.is_object() && !object.empty() ? object : Json::object();
    out[std::string(key)] = std::move(value);
    return out;
}

std::optional<std::string> arrow_path_for_identity(const Json& document, std::string_view identity) {
    constexpr std::string_view kPrefix = "arrowLabelPart-";
    if (!identity.starts_with(kPrefix)) return std::nullopt;
    std::string_view id = identity.substr(kPrefix.size());
    constexpr std::string_view kAbsolute = "-absolute-format";
    constexpr std::string_view kPercentage = "-percentage-format";
    // At most one ending is removed: "arrowLabelPart-a1-absolute-format" leaves "a1", the id
    // looked up below.
    if (id.size() > 15 && id.ends_with(kAbsolute)) id.remove_suffix(kAbsolute.size());
    else if (id.size() > 17 && id.ends_with(kPercentage)) id.remove_suffix(kPercentage.size());
    const auto annotations = document.is_object() ? document.find("annotations") : document.end();
    if (annotations == document.end() || !annotations->is_object()) return std::nullopt;
    // The label controls try the difference, then the level, then the CAGR arrows.
    for (const chart::ArrowKind kind : {chart::ArrowKind::Difference, chart::ArrowKind::Level, chart::ArrowKind::Cagr}) {
        const auto c = annotations->find(std::string(chart::arrow_kind_collection(kind)));
        if (c == annotations->end() || !c->is_object()) continue;
        const auto arrow = c->find(id);
        // An entry that is not an object is passed over and the search goes on, so an id present
        // in several collections resolves to the first one holding an object.
        if (arrow != c->end() && arrow->is_object()) return chart::arrow_kind_path(kind) + "." + std::string(id);
    }
    return std::nullopt;
}

// The range check on columns comes before the cast because a cast would turn 4294967296 into 0 and
// so name the first column. Kinds without a case below keep the default action form.
ToolbarItem toolbar_item_of(const ::kg::addin::ModuleItem& item) {
    ToolbarItem out;
    out.id = item.id;
    out.label = item.label;
    out.group = item.action_id;
    if (const auto* write = std::get_if<::kg::addin::ItemWrite>(&item.value)) out.value = FixedValue{write->path, write->value};
    out.active = item.checked;
    switch (item.action.kind) {
        case ::kg::addin::ItemActionKind::waterfall_column_type: out.action.form = ItemActionForm::WaterfallColumnKind; break;
        case ::kg::addin::ItemActionKind::waterfall_column_display: out.action.form = ItemActionForm::WaterfallSegments; break;
        case ::kg::addin::ItemActionKind::quick_style_font: out.action.form = ItemActionForm::QuickStyleFont; break;
        default: break;
    }
    // Columns are unsigned 32-bit in the document; others name none.
    for (const std::int64_t c : item.action.columns)
        if (c >= 0 && c <= std::int64_t(std::numeric_limits<std::uint32_t>::max())) out.action.indices.push_back(std::uint32_t(c));
    return out;
}

}  // namespace kg::addin::toolbar
