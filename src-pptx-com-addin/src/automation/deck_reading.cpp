/*
 * Reads presentations, slides and shapes through PowerPoint's object model and turns them into
 * JSON. An operation first resolves its target from the arguments, presentation before slide, then
 * collects the parts of the reply. Two kinds of read run side by side: those wrapped in
 * KG_TRY_ASSIGN carry identity, counts and geometry and fail the whole operation, while the others
 * turn a failure into null, an empty string or a missing key. Nothing is cached, so each call
 * reads the live document again. Rendering is the one operation that also writes, exporting a
 * picture file.
 */
#include "src-pptx-com-addin/src/automation/deck_reading.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/ascii_text.h"
#include "base/numbers.h"
#include "base/try.h"
#include "base/utf8.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/local_path.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

// Limits on the size of a reply. kTextCap bounds both a single text and the sum of all cell texts
// of one table.
constexpr std::size_t kTextCap = 20000, kRunCap = 500, kCellCap = 75, kTagCap = 256;

// JSON has no notation for NaN or infinity, so those become null just like a failed read.
Json finite_or_null(OpResult<double> v) { return v && std::isfinite(*v) ? Json(*v) : Json(nullptr); }
Json i64_or_null(OpResult<std::int64_t> v) { return v ? Json(*v) : Json(nullptr); }
// Office flags are tri-state integers: true is -1 and mixed is -2, so both read as true here and
// only 0 is false.
Json flag_or_null(OpResult<double> v) { return v ? Json(*v != 0) : Json(nullptr); }

// A call whose answer is text (Tags.Name(i), Tags.Value(i)).
std::optional<std::string> call_text(IDispatch* object, std::string_view member, std::int32_t i) {
    std::vector<VARIANT> args{com::make_i4(i)};
    auto v = dispatch_invoke(object, member, kCallFlags, args);
    if (!v) return std::nullopt;
    auto text = variant_to_string(**v);
    if (!text) return std::nullopt;
    return *text;
}

}  // namespace

// Each presentation is tested on both names before the next one is looked at, so an earlier match
// on Name wins over a later match on FullName. The list is taken by value because entries are
// cleared on the way.
std::optional<ComPtr<IDispatch>> find_presentation_by_name(std::vector<ComPtr<IDispatch>> presentations,
                                                           std::string_view name) {
    for (auto& p : presentations) {
        auto full = dispatch_get_string(p.get(), "FullName");
        if (full && *full == name) return p;
        auto plain = dispatch_get_string(p.get(), "Name");
        if (plain && *plain == name) return p;
        // Drops this list's reference to a presentation that did not match, before the next one is
        // examined.
        p = nullptr;
    }
    return std::nullopt;
}

OpResult<std::vector<ComPtr<IDispatch>>> open_presentations(IDispatch* application) {
    KG_TRY_ASSIGN(auto list, om_get(application, "Presentations"));
    return om_items(list.get());
}

// A "presentation" that is missing, empty or not a string selects the active presentation; a name
// that matches nothing is an error and does not fall back to it.
OpResult<ComPtr<IDispatch>> resolve_presentation(IDispatch* application, const Json& args) {
    const Json* name = arg_of(args, "presentation");
    if (name && name->is_string() && !name->get_ref<const std::string&>().empty()) {
        KG_TRY_ASSIGN(auto list, open_presentations(application));
        const std::string& wanted = name->get_ref<const std::string&>();
        auto found = find_presentation_by_name(std::move(list), wanted);
        if (!found) return op_error_new("not_found", "no open presentation named " + wanted);
        return std::move(*found);
    }
    // Any failure to read ActivePresentation is reported as no_presentation, whatever its cause.
    auto active = dispatch_get_object(application, "ActivePresentation");
    if (!active) return op_error_new("no_presentation", "no presentation is open");
    return std::move(*active);
}

// A slide_id that is present and not null decides alone: if it is malformed or unknown the call
// fails, even when a valid index was given too. Ids stay with a slide when it is moved, an index
// does not.
OpResult<ComPtr<IDispatch>> resolve_slide(IDispatch* presentation, const Json& args) {
    KG_TRY_ASSIGN(auto slides, om_get(presentation, "Slides"));
    const Json* id_arg = arg_of(args, "slide_id");
    if (id_arg && !id_arg->is_null()) {
        auto id = whole_number(id_arg);
        // The upper bound is the largest signed 32-bit value, the range of SlideID.
        if (!id || *id < 1 || *id > 2147483647)
            return invalid_args("slide_id must be a positive slide id (from inspect_document)");
        KG_TRY_ASSIGN(const std::int32_t n, om_i32(slides.get(), "Count"));
        // Compares the SlideID of each slide in turn, so a lookup costs up to two calls into
        // PowerPoint per slide.
        for (std::int32_t i = 1; i <= n; ++i) {
            KG_TRY_ASSIGN(auto slide, om_call(slides.get(), "Item", {i}));
            KG_TRY_ASSIGN(const std::int64_t sid, om_i64(slide.get(), "SlideID"));
            if (sid == *id) return slide;
        }
        return op_error_new("not_found", "no slide with id " + std::to_string(*id) + " in this presentation");
    }
    KG_TRY_ASSIGN(const std::int32_t n, om_i32(slides.get(), "Count"));
    auto index = whole_number(arg_of(args, "index"));
    // In a presentation without slides n is 0, and every index is refused.
    if (!index || *index < 1 || *index > n)
        return invalid_args("give slide_id (from inspect_document) or an index from 1 to " + std::to_string(n));
    // The narrowing cast cannot lose anything, since the index was just checked against n, itself
    // a 32-bit number.
    return om_call(slides.get(), "Item", {std::int32_t(*index)});
}

// The slide is looked up inside the presentation just resolved, so the two members belong
// together.
OpResult<SlideTarget> resolve_slide_target(IDispatch* application, const Json& args) {
    SlideTarget t;
    KG_TRY_ASSIGN(t.presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(t.slide, resolve_slide(t.presentation.get(), args));
    return t;
}

namespace {
// "#RRGGBB" of the object's colour member, or null.
Json colour_of(IDispatch* object, std::string_view member) {
    const std::optional<std::string> rgb = read_rgb_hex(object, member);
    return rgb ? Json(*rgb) : Json(nullptr);
}
}  // namespace

// Tells two cases apart: nullopt for a shape that has no readable text frame, and an empty "text"
// for a frame that holds nothing. In the second case there is no "runs" key, even when runs were
// asked for.
std::optional<Json> inspect_shape_text_runs(IDispatch* shape, bool with_runs) {
    auto has = dispatch_get_f64(shape, "HasTextFrame");
    if (!has || *has == 0) return std::nullopt;
    auto frame = dispatch_get_object(shape, "TextFrame");
    if (!frame) return std::nullopt;
    auto has_text = dispatch_get_f64(frame->get(), "HasText");
    if (!has_text || *has_text == 0) return Json{{"text", ""}};
    auto range = dispatch_get_object(frame->get(), "TextRange");
    if (!range) return std::nullopt;
    // The cap counts characters, not bytes; "truncated" is added only when something was cut off.
    auto [text, cut] = truncate_to_chars(dispatch_get_string(range->get(), "Text").value_or(""), kTextCap);
    Json out{{"text", text}};
    if (cut) out["truncated"] = true;
    if (!with_runs) return out;
    Json runs = Json::array();
    // Fills runs and answers false at the first step that fails. A missing font name, size or
    // colour does not count as such a failure and becomes null in that run.
    auto read_runs = [&]() -> bool {
        auto all = dispatch_call_object(range->get(), "Runs", {});
        if (!all) return false;
        auto count = dispatch_get_f64(all->get(), "Count");
        if (!count) return false;
        // Count arrives as a double, so it is saturated to 32 bits before the cap of 500 is
        // applied.
        const std::int32_t n = std::min<std::int32_t>(saturating_cast<std::int32_t>(*count), kRunCap);
        for (std::int32_t i = 1; i <= n; ++i) {
            // Runs(start, length) with length 1 gives run i alone.
            auto run = om_call(range->get(), "Runs", {i, 1});
            if (!run) return false;
            auto font = dispatch_get_object(run->get(), "Font");
            if (!font) return false;
            Json r{{"text", dispatch_get_string(run->get(), "Text").value_or("")}};
            auto name = dispatch_get_string(font->get(), "Name");
            r["font"] = name ? Json(*name) : Json(nullptr);
            r["size"] = finite_or_null(om_f64(font->get(), "Size"));
            r["bold"] = flag_or_null(om_f64(font->get(), "Bold"));
            r["italic"] = flag_or_null(om_f64(font->get(), "Italic"));
            r["colour"] = colour_of(font->get(), "Color");
            runs.push_back(std::move(r));
        }
        return true;
    };
    // A list that broke off halfway is thrown away: callers get all runs up to the cap or an empty
    // array, and the text stays in either case.
    if (!read_runs()) runs = Json::array();
    out["runs"] = std::move(runs);
    return out;
}

// Reads the cells row by row against one shared character budget. A table whose row or column
// count cannot be read gives nullopt; a single unreadable cell only gives an empty string.
std::optional<Json> read_shape_table(IDispatch* shape) {
    auto has = dispatch_get_f64(shape, "HasTable");
    if (!has || *has == 0) return std::nullopt;
    auto table = dispatch_get_object(shape, "Table");
    if (!table) return std::nullopt;
    auto rows = om_path(table->get(), "Rows");
    auto cols = om_path(table->get(), "Columns");
    if (!rows || !cols) return std::nullopt;
    auto nr = om_i32(rows->get(), "Count");
    auto nc = om_i32(cols->get(), "Count");
    if (!nr || !nc) return std::nullopt;
    std::size_t budget = kTextCap;
    Json cells = Json::array();
    for (std::int32_t r = 1; r <= std::min<std::int32_t>(*nr, kCellCap); ++r) {
        Json row = Json::array();
        for (std::int32_t c = 1; c <= std::min<std::int32_t>(*nc, kCellCap); ++c) {
            std::string text;
            // With the budget used up, cells are no longer read, but empty strings are still
            // pushed, so every row keeps its full number of columns.
            if (budget > 0) {
                auto cell = om_call(table->get(), "Cell", {r, c});
                // The empty OpError puts a missing cell on the same failed path as a cell without
                // a Shape.
                auto cell_shape = cell ? om_get(cell->get(), "Shape") : OpResult<ComPtr<IDispatch>>(OpError{});
                if (cell_shape)
                    if (auto t = inspect_shape_text_runs(cell_shape->get(), false)) text = (*t)["text"].get<std::string>();
                // Cutting to the budget first keeps the unsigned subtraction below from wrapping.
                // With 5 characters left, "Revenue" becomes "Reven" and the budget drops to 0.
                text = truncate_to_chars(text, budget).first;
                budget -= count_scalars(text);
            }
            row.push_back(text);
        }
        cells.push_back(std::move(row));
    }
    // rows and cols are the table's real counts, not those of the cells returned: a table of 80
    // rows reports 80 and carries 75.
    Json out{{"rows", *nr}, {"cols", *nc}, {"cells", std::move(cells)}};
    if (*nr > std::int32_t(kCellCap) || *nc > std::int32_t(kCellCap) || budget == 0) out["truncated"] = true;
    return out;
}

// Null means that the tags could not be read, an empty object that there are none. One unreadable
// name or value makes the whole answer null, so a partial set is not mistaken for a complete one.
Json read_shape_tags(IDispatch* shape) {
    auto tags = dispatch_get_object(shape, "Tags");
    if (!tags) return nullptr;
    auto n = om_i32(tags->get(), "Count");
    if (!n) return nullptr;
    Json out = Json::object();
    for (std::int32_t i = 1; i <= *n; ++i) {
        auto name = call_text(tags->get(), "Name", i);
        auto value = call_text(tags->get(), "Value", i);
        if (!name || !value) return nullptr;
        const std::size_t length = count_scalars(*value);
        // Readers must expect two forms. A value of up to 256 characters is a plain string; one of
        // 300 becomes an object with its first 256 characters in "value" and 300 in "length".
        if (length > kTagCap)
            out[*name] = Json{{"value", truncate_to_chars(*value, kTagCap).first}, {"length", length}};
        else
            out[*name] = *value;
    }
    return out;
}

Json read_visible_flag(IDispatch* object) { return flag_or_null(om_f64(object, "Visible")); }

namespace {
Json fill_summary(IDispatch* shape) {
    auto fill = dispatch_get_object(shape, "Fill");
    if (!fill) return nullptr;
    return Json{{"visible", read_visible_flag(fill->get())}, {"colour", colour_of(fill->get(), "ForeColor")}};
}
Json line_summary(IDispatch* shape) {
    auto line = dispatch_get_object(shape, "Line");
    if (!line) return nullptr;
    return Json{{"visible", read_visible_flag(line->get())},
                {"colour", colour_of(line->get(), "ForeColor")},
                {"weight", finite_or_null(om_f64(line->get(), "Weight"))}};
}
}  // namespace

// Only Type, Id and the four box members can fail the call; everything after them degrades to null
// or is left out.
OpResult<Json> inspect_shape(IDispatch* shape, bool with_runs) {
    KG_TRY_ASSIGN(const std::int64_t type, om_i64(shape, "Type"));
    KG_TRY_ASSIGN(const std::int64_t id, om_i64(shape, "Id"));
    Json out{{"shape_id", id}, {"type", type}, {"name", dispatch_get_string(shape, "Name").value_or("")}};
    Json box = Json::object();
    for (const char* member : {"Left", "Top", "Width", "Height"}) {
        KG_TRY_ASSIGN(const double v, om_f64(shape, member));
        std::string key = member;
        // Lowers the first letter to make the JSON key: Left is stored as "left".
        key[0] = ascii_lower(key[0]);
        box[key] = std::isfinite(v) ? Json(v) : Json(nullptr);
    }
    out["box"] = std::move(box);
    out["rotation"] = finite_or_null(om_f64(shape, "Rotation"));
    out["z_order"] = i64_or_null(om_i64(shape, "ZOrderPosition"));
    out["visible"] = read_visible_flag(shape);
    // 14 is msoPlaceholder. PlaceholderFormat is valid only on placeholders, so other shapes get
    // no "placeholder" key at all.
    if (type == 14) {
        auto format = dispatch_get_object(shape, "PlaceholderFormat");
        out["placeholder"] = format ? i64_or_null(om_i64(format->get(), "Type")) : Json(nullptr);
    }
    // Already "pptcom:<id>".
    const auto chart_ref = native_chart_id_of_shape(shape);
    if (chart_ref) out["chart_ref"] = *chart_ref;
    // 6 is msoGroup. Only the number of children is given; the children themselves are not
    // inspected.
    if (type == 6) {
        auto items = dispatch_get_object(shape, "GroupItems");
        out["children"] = items ? i64_or_null(om_i64(items->get(), "Count")) : Json(nullptr);
    }
    // A shape with a chart_ref stops here: its text, table, fill, line and tags are left out of
    // the summary.
    if (!chart_ref) {
        if (auto text = inspect_shape_text_runs(shape, with_runs)) out["text"] = std::move(*text);
        if (auto table = read_shape_table(shape)) out["table"] = std::move(*table);
        // A group gets no "fill" or "line" key, but its tags are still read below.
        if (type != 6) {
            out["fill"] = fill_summary(shape);
            out["line"] = line_summary(shape);
        }
        out["tags"] = read_shape_tags(shape);
    }
    return out;
}

// Width and height are in points, the same unit as the box of a shape.
OpResult<Json> slide_size_json(IDispatch* presentation) {
    KG_TRY_ASSIGN(auto setup, om_get(presentation, "PageSetup"));
    KG_TRY_ASSIGN(const double w, om_f64(setup.get(), "SlideWidth"));
    KG_TRY_ASSIGN(const double h, om_f64(setup.get(), "SlideHeight"));
    return Json{{"width", w}, {"height", h}};
}

// Works without an active presentation: active_name then stays empty and each entry has "active"
// false. A presentation whose slide count or slide size cannot be read fails the whole list.
OpResult<Json> list_presentations_op(IDispatch* application) {
    std::optional<std::string> active_name;
    if (auto active = dispatch_get_object(application, "ActivePresentation"))
        if (auto full = dispatch_get_string(active->get(), "FullName")) active_name = *full;
    KG_TRY_ASSIGN(auto list, open_presentations(application));
    Json entries = Json::array();
    for (auto& p : list) {
        const auto full = dispatch_get_string(p.get(), "FullName");
        Json e{{"full_name", full.value_or("")},
               {"name", dispatch_get_string(p.get(), "Name").value_or("")},
               {"path", dispatch_get_string(p.get(), "Path").value_or("")}};
        // The active one is recognised by comparing FullName texts, not object pointers; an
        // unreadable FullName counts as not active.
        e["active"] = full && active_name && *full == *active_name;
        e["saved"] = flag_or_null(om_f64(p.get(), "Saved"));
        e["read_only"] = flag_or_null(om_f64(p.get(), "ReadOnly"));
        KG_TRY_ASSIGN(auto slides, om_get(p.get(), "Slides"));
        KG_TRY_ASSIGN(e["slide_count"], om_i64(slides.get(), "Count"));
        KG_TRY_ASSIGN(e["slide_size"], slide_size_json(p.get()));
        entries.push_back(std::move(e));
    }
    return Json{{"presentations", std::move(entries)}};
}

namespace {
// The Name of an object held by a member, or null when either of the two cannot be read.
Json name_of_member(IDispatch* object, std::string_view member) {
    auto held = dispatch_get_object(object, member);
    if (!held) return nullptr;
    auto name = dispatch_get_string(held->get(), "Name");
    return name ? Json(*name) : Json(nullptr);
}

OpResult<Json> layout_list(IDispatch* master) {
    KG_TRY_ASSIGN(auto layouts, om_get(master, "CustomLayouts"));
    KG_TRY_ASSIGN(auto items, om_items(layouts.get()));
    Json out = Json::array();
    // The index is 1-based, as in CustomLayouts itself.
    for (std::size_t i = 0; i < items.size(); ++i)
        out.push_back(Json{{"index", i + 1}, {"name", dispatch_get_string(items[i].get(), "Name").value_or("")}});
    return out;
}

// Null when the colour scheme, one of its 12 entries or the font scheme cannot be reached. A
// colour that is reached but has no readable RGB is null by itself.
Json master_theme(IDispatch* master) {
    auto scheme = dispatch_get_path(master, "Theme.ThemeColorScheme");
    if (!scheme) return nullptr;
    // The order is that of MsoThemeColorSchemeIndex, 1 to 12, and must not be changed: k = 5 is
    // msoThemeAccent1 and picks kNames[4], "accent1".
    static constexpr const char* kNames[12] = {"dark1",   "light1",  "dark2",   "light2",    "accent1", "accent2",
                                               "accent3", "accent4", "accent5", "accent6", "hyperlink", "followed_hyperlink"};
    Json colours = Json::object();
    for (std::int32_t k = 1; k <= 12; ++k) {
        auto c = om_call(scheme->get(), "Colors", {k});
        if (!c) return nullptr;
        const std::optional<std::string> rgb = colour_rgb_hex(c->get());
        colours[kNames[k - 1]] = rgb ? Json(*rgb) : Json(nullptr);
    }
    auto fonts = dispatch_get_path(master, "Theme.ThemeFontScheme");
    if (!fonts) return nullptr;
    auto font_name = [&](std::string_view which) -> Json {
        auto set = dispatch_get_object(fonts->get(), which);
        if (!set) return nullptr;
        // Item 1 of a theme font set is msoThemeLatin, the font for Latin script.
        auto latin = om_call(set->get(), "Item", {1});
        if (!latin) return nullptr;
        auto name = dispatch_get_string(latin->get(), "Name");
        return name ? Json(*name) : Json(nullptr);
    };
    return Json{{"colours", std::move(colours)}, {"fonts", {{"major", font_name("MajorFont")}, {"minor", font_name("MinorFont")}}}};
}
}  // namespace

// Describes the deck in two lists, slides and masters, without looking into shapes beyond their
// number. Both lists go by position in their collection, counted from 1.
OpResult<Json> inspect_document_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slides_obj, om_get(presentation.get(), "Slides"));
    KG_TRY_ASSIGN(auto slides, om_items(slides_obj.get()));
    Json slide_entries = Json::array();
    for (std::size_t i = 0; i < slides.size(); ++i) {
        IDispatch* s = slides[i].get();
        // "master" is the name of the slide's Design, the same name the entries of "masters" carry
        // below, so the two lists can be matched by it.
        Json e{{"index", i + 1}, {"layout", name_of_member(s, "CustomLayout")}, {"master", name_of_member(s, "Design")}};
        auto transition = dispatch_get_object(s, "SlideShowTransition");
        e["hidden"] = transition ? flag_or_null(om_f64(transition->get(), "Hidden")) : Json(nullptr);
        KG_TRY_ASSIGN(e["slide_id"], om_i64(s, "SlideID"));
        KG_TRY_ASSIGN(auto shapes, om_get(s, "Shapes"));
        KG_TRY_ASSIGN(e["shape_count"], om_i64(shapes.get(), "Count"));
        slide_entries.push_back(std::move(e));
    }
    KG_TRY_ASSIGN(auto designs_obj, om_get(presentation.get(), "Designs"));
    KG_TRY_ASSIGN(auto designs, om_items(designs_obj.get()));
    Json masters = Json::array();
    for (std::size_t j = 0; j < designs.size(); ++j) {
        // Layouts and theme hang on the design's SlideMaster, while the entry's name comes from
        // the design.
        KG_TRY_ASSIGN(auto master, om_get(designs[j].get(), "SlideMaster"));
        Json m{{"index", j + 1}, {"name", dispatch_get_string(designs[j].get(), "Name").value_or("")}};
        KG_TRY_ASSIGN(m["layouts"], layout_list(master.get()));
        m["theme"] = master_theme(master.get());
        masters.push_back(std::move(m));
    }
    Json out{{"slides", std::move(slide_entries)}, {"masters", std::move(masters)}};
    out["name"] = dispatch_get_string(presentation.get(), "Name").value_or("");
    out["full_name"] = dispatch_get_string(presentation.get(), "FullName").value_or("");
    KG_TRY_ASSIGN(out["slide_size"], slide_size_json(presentation.get()));
    return out;
}

OpResult<Json> inspect_slide_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slide, resolve_slide(presentation.get(), args));
    const Json* runs_arg = arg_of(args, "runs");
    // Runs are included unless "runs" is exactly false; null, a number or a string leaves them on.
    const bool with_runs = !(runs_arg && runs_arg->is_boolean() && !runs_arg->get<bool>());
    KG_TRY_ASSIGN(auto shapes_obj, om_get(slide.get(), "Shapes"));
    KG_TRY_ASSIGN(auto shapes, om_items(shapes_obj.get()));
    Json list = Json::array();
    // One shape whose type, id or box cannot be read fails the whole slide; no partial list is
    // returned.
    for (auto& shape : shapes) {
        KG_TRY_ASSIGN(auto summary, inspect_shape(shape.get(), with_runs));
        list.push_back(std::move(summary));
    }
    Json out{{"shapes", std::move(list)}};
    KG_TRY_ASSIGN(out["slide_id"], om_i64(slide.get(), "SlideID"));
    KG_TRY_ASSIGN(out["index"], om_i64(slide.get(), "SlideIndex"));
    out["layout"] = name_of_member(slide.get(), "CustomLayout");
    KG_TRY_ASSIGN(out["slide_size"], slide_size_json(presentation.get()));
    return out;
}

OpResult<Json> render_slide_op(IDispatch* application, const Json& args) {
    std::int32_t width = 1280;
    // The width is checked before PowerPoint is called, so a bad value is refused without
    // resolving a slide or creating a file.
    if (const Json* w = arg_of(args, "width"); w && !w->is_null()) {
        const auto n = whole_number(w);
        if (!n || *n < 16 || *n > 4096) return invalid_args("width must be a whole number of pixels from 16 to 4096");
        width = std::int32_t(*n);
    }
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slide, resolve_slide(presentation.get(), args));
    KG_TRY_ASSIGN(auto setup, om_get(presentation.get(), "PageSetup"));
    KG_TRY_ASSIGN(const double sw, om_f64(setup.get(), "SlideWidth"));
    KG_TRY_ASSIGN(const double sh, om_f64(setup.get(), "SlideHeight"));
    // A square picture is the fallback for a slide width that is not positive, which also keeps
    // the division below from dividing by zero.
    std::int32_t height = width;
    // Keeps the slide's proportions: 1280 pixels for a slide of 960 by 540 points gives 720. The
    // clamp keeps a very flat slide at 1 pixel or more and a very tall one at 4096 or less.
    if (sw > 0) height = std::int32_t(std::clamp(std::round(width * sh / sw), 1.0, 4096.0));
    KG_TRY_ASSIGN(const std::int64_t id, om_i64(slide.get(), "SlideID"));
    KG_TRY_ASSIGN(const std::string file, temporary_picture_path("slide-" + std::to_string(id) + "-"));
    // These two own the strings that the argument list below refers to, so they have to live until
    // Export has returned.
    platform::com::Variant name(platform::com::make_bstr(file)), filter(platform::com::make_bstr("PNG"));
    // Export takes the file name, the filter name and then width and height in pixels.
    KG_TRY(om_run(slide.get(), "Export",
                  {*name, *filter, platform::com::make_i4(width), platform::com::make_i4(height)}));
    std::error_code ec;
    // The error_code form does not throw; when the size cannot be read the reply still names the
    // path and gives 0 bytes.
    const auto bytes = std::filesystem::file_size(file, ec);
    Json out{{"path", file}, {"width", width}, {"height", height}, {"bytes", ec ? 0 : bytes}};
    KG_TRY_ASSIGN(out["slide_id"], om_i64(slide.get(), "SlideID"));
    return out;
}

}  // namespace kg::addin
