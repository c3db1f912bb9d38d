#include "components/ui-desktop/control/control_requests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>

#include "base/ascii_text.h"
#include "base/base64.h"
#include "base/file_replace.h"
#include "base/stop_request.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/execute.h"
#include "components/engine/lib/registry.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/tables_filters.h"
#include "base/utf8.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/edits_in_progress.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/language/ui_language.h"
#include "components/ui-desktop/page_view/layout/page_view_model.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet::ui {

namespace {

const ControlMethodParams* params_of(std::string_view method);
// Used by the debug-only read check.
[[maybe_unused]] bool param_listed(std::string_view method, std::string_view key);

// The request being carried out on this thread: its method and its params.
// A handler reading a member of those params that the method's row of the
// parameter table leaves out would read something the channel refuses, so
// debug builds stop there, naming both (the table and the handlers cannot
// drift apart unseen).
struct ReadingRequest {
    std::string_view method;
    const Json* params = nullptr;
};
thread_local ReadingRequest t_reading;

class ReadingScope {
public:
    ReadingScope(std::string_view method, const Json& params) : saved_(t_reading) { t_reading = {method, &params}; }
    ~ReadingScope() { t_reading = saved_; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    ReadingRequest saved_;
};

void check_listed_read([[maybe_unused]] const Json& params, [[maybe_unused]] std::string_view key) {
#ifndef NDEBUG
    if (&params != t_reading.params || param_listed(t_reading.method, key)) return;
    std::fprintf(stderr, "control channel: %.*s reads `%.*s`, which its parameter table does not list\n",
                 int(t_reading.method.size()), t_reading.method.data(), int(key.size()), key.data());
    std::abort();
#endif
}

// A method the channel answers itself has a row of its own: without one,
// none of its params would be checked.
void check_listed_method([[maybe_unused]] std::string_view method) {
#ifndef NDEBUG
    if (params_of(method)) return;
    std::fprintf(stderr, "control channel: %.*s is answered without a row of the parameter table\n",
                 int(method.size()), method.data());
    std::abort();
#endif
}

// Parameter readers: params that are not an object have no members, and
// none of them fails.
const Json* member(const Json& params, std::string_view key) {
    check_listed_read(params, key);
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

std::optional<std::string> text_param(const Json& params, std::string_view key) {
    const Json* v = member(params, key);
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}

float number_param(const Json& params, std::string_view key) {
    const Json* v = member(params, key);
    return v && v->is_number() ? v->get<float>() : 0.0f;
}

// A count: a non-negative integer written without a fraction, else the default.
std::int64_t count_param(const Json& params, std::string_view key, std::int64_t fallback) {
    const Json* v = member(params, key);
    if (v && v->is_number_unsigned()) return static_cast<std::int64_t>(std::min<std::uint64_t>(v->get<std::uint64_t>(), 1u << 30));
    if (v && v->is_number_integer() && v->get<std::int64_t>() >= 0) return v->get<std::int64_t>();
    return fallback;
}

bool flag_param(const Json& params, std::string_view key) {
    const Json* v = member(params, key);
    return v && v->is_boolean() && v->get<bool>();
}

// A cell argument: the cell, or why it is refused. A text shaped like one
// reference (letters, then a row number from 1, each after an optional "$")
// that lies past the sheet's last column or row is named as such; anything
// else that is no single A1 cell gets `missing`, the method's own text.
struct CellArgument {
    std::optional<CellRef> cell;
    std::string refusal;
};

bool reference_shaped(std::string_view text) {
    std::size_t i = 0;
    const auto run = [&](auto is_kind) {
        const std::size_t from = i;
        while (i < text.size() && is_kind(static_cast<unsigned char>(text[i]))) ++i;
        return i > from;
    };
    if (i < text.size() && text[i] == '$') ++i;
    if (!run([](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); })) return false;
    if (i < text.size() && text[i] == '$') ++i;
    // Row 0 is before the sheet, not past it: no reference at all.
    if (i < text.size() && text[i] == '0') return false;
    return run([](unsigned char c) { return c >= '0' && c <= '9'; }) && i == text.size();
}

// A value quoted in a refusal: at most 64 bytes of it, cut between
// characters, so a long text is not sent back whole.
std::string shown_value(std::string_view text) {
    if (text.size() <= 64) return std::string(text);
    std::size_t end = 64;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "\xE2\x80\xA6";
}

CellArgument cell_param(const Json& params, std::string_view key, std::string_view missing) {
    const auto text = text_param(params, key);
    if (text)
        if (auto cell = parse_cell_ref(*text)) return {cell, {}};
    if (text && reference_shaped(*text))
        return {std::nullopt, "`" + std::string(key) + "` is " + shown_value(*text) + ": not a cell of the sheet (its last cell is " +
                                  cell_ref_to_a1(CellRef{kLastRow, kLastCol}) + ")"};
    return {std::nullopt, std::string(missing)};
}

// A choice among names: the text given, `fallback` when it is absent
// (nullopt: the choice is required); a text that is none of `names` is
// refused, naming the argument, the choices and the value.
struct ChoiceArgument {
    std::optional<std::string> choice;
    std::string refusal;
};

ChoiceArgument choice_param(const Json& params, std::string_view key, std::initializer_list<std::string_view> names,
                            std::optional<std::string_view> fallback) {
    const auto text = text_param(params, key);
    if (!text && fallback) return {std::string(*fallback), {}};
    if (text && std::find(names.begin(), names.end(), *text) != names.end()) return {*text, {}};
    std::string refusal = "`" + std::string(key) + "` must be ";
    std::size_t i = 0;
    for (std::string_view name : names) {
        if (i > 0) refusal += i + 1 == names.size() ? " or " : ", ";
        refusal += "\"" + std::string(name) + "\"";
        ++i;
    }
    if (text) refusal += " (not \"" + shown_value(*text) + "\")";
    return {std::nullopt, std::move(refusal)};
}

toolkit::Modifiers control_modifiers(const Json& params) {
    toolkit::Modifiers m;
    m.alt = flag_param(params, "alt");
    m.ctrl = flag_param(params, "ctrl");
    m.shift = flag_param(params, "shift");
    m.command = flag_param(params, "cmd") || m.ctrl;
    return m;
}

using Param = ControlParamKind;
using ParamSpec = ControlParamSpec;
using MethodParams = ControlMethodParams;

}  // namespace

const std::vector<ControlMethodParams>& control_method_params() {
    using P = Param;
    const ParamSpec x{"x", P::Number, true}, y{"y", P::Number, true};
    static const std::vector<MethodParams> table = {
        {"command", {{"command", P::Text}, {"id", P::Text}, {"params", P::Any}}},
        {"engine.execute", {{"command", P::Text}, {"id", P::Text}, {"params", P::Any}}},
        {"ui.menu.invoke", {{"command", P::Text}, {"id", P::Text}, {"params", P::Any}}},
        {"engine.commands", {{"search", P::Text}}},
        {"engine.journal", {}},
        {"ui.inspect", {}},
        {"ui.set", {{"dark", P::Flag}, {"formulaBar", P::Flag}, {"ribbonCollapsed", P::Flag}, {"animations", P::Flag}}},
        {"ui.untranslated", {{"record", P::Flag}}},
        {"ui.ribbon", {{"tab", P::Text}}},
        {"ui.widgets", {{"name", P::Text}}},
        {"ui.frame", {{"frames", P::Count}}},
        {"ui.focus", {{"focused", P::Flag}}},
        {"ui.resize", {{"width", P::Number}, {"height", P::Number}}},
        {"app.quit", {{"force", P::Flag}}},
        {"ui.dialog", {{"name", P::Text}}, false, true},
        {"ui.dialog.set", {{"field", P::Text}, {"value", P::Any}}},
        {"ui.dialog.confirm", {}},
        {"ui.dialog.click", {{"name", P::Text}, {"role", P::Text}, {"count", P::Count}}},
        {"ui.dialog.cancel", {}},
        {"ui.message.dismiss", {}},
        {"app.open", {{"path", P::Text}, {"password", P::Text}}},
        {"app.save", {{"path", P::Text}, {"replace", P::Flag}}},
        {"ui.edit.begin", {{"text", P::Text}}},
        {"ui.edit.text", {{"text", P::Text}}},
        {"ui.edit.commit", {{"move", P::Text}}},
        {"ui.edit.cancel", {}},
        {"ui.move", {x, y}},
        {"ui.click", {x, y, {"button", P::Text}, {"count", P::Count}}, true},
        {"ui.drag", {x, y, {"toX", P::Number, true}, {"toY", P::Number, true}, {"steps", P::Count}, {"hold", P::Flag}}, true},
        {"ui.release", {x, y}, true},
        {"ui.key", {{"key", P::Text}, {"text", P::Text}}, true},
        {"ui.text", {{"text", P::Text}}},
        {"ui.touch", {x, y, {"phase", P::Text}, {"finger", P::Count}}},
        {"ui.cell.click", {{"cell", P::Text}, {"button", P::Text}, {"count", P::Count}}, true},
        {"ui.cell.drag", {{"from", P::Text}, {"to", P::Text}, {"hold", P::Flag}}, true},
        {"ui.screenshot", {{"path", P::Text}}},
    };
    return table;
}

namespace {

const MethodParams* params_of(std::string_view method) {
    const auto& table = control_method_params();
    const auto found = std::find_if(table.begin(), table.end(), [&](const MethodParams& m) { return m.method == method; });
    return found == table.end() ? nullptr : &*found;
}

// Whether `method` takes `key`: a method without a row is an engine
// command's, which checks its arguments itself.
bool param_listed(std::string_view method, std::string_view key) {
    const MethodParams* m = params_of(method);
    if (!m || m->open) return true;
    if (m->modifiers && (key == "alt" || key == "ctrl" || key == "shift" || key == "cmd")) return true;
    return std::any_of(m->params.begin(), m->params.end(), [&](const ParamSpec& p) { return p.name == key; });
}

std::optional<std::string> wrong_kind(const ParamSpec& p, const Json& v) {
    const std::string name = "`" + std::string(p.name) + "`";
    switch (p.kind) {
        case Param::Number:
        case Param::Count:
            if (!v.is_number()) return name + " must be a number";
            // Positions and sizes become 32-bit floats.
            if (v.is_number_float() && !(std::abs(v.get<double>()) <= std::numeric_limits<float>::max()))
                return name + " must be a finite number";
            return std::nullopt;
        case Param::Text: return v.is_string() ? std::nullopt : std::optional(name + " must be a text");
        case Param::Flag: return v.is_boolean() ? std::nullopt : std::optional(name + " must be true or false");
        case Param::Any: return std::nullopt;
    }
    return std::nullopt;
}

std::string param_names(const MethodParams& m) {
    std::vector<std::string_view> names;
    for (const ParamSpec& p : m.params) names.push_back(p.name);
    if (m.modifiers)
        for (std::string_view k : {"alt", "ctrl", "shift", "cmd"}) names.push_back(k);
    if (names.empty()) return "none";
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> refused_control_params(std::string_view method, const Json& params) {
    const MethodParams* found = params_of(method);
    if (!found) return std::nullopt;
    if (!params.is_null() && !params.is_object()) return std::string("`params` must be an object");
    static const ParamSpec kModifiers[] = {{"alt", Param::Flag}, {"ctrl", Param::Flag}, {"shift", Param::Flag}, {"cmd", Param::Flag}};
    if (params.is_object())
        for (const auto& [key, value] : params.items()) {
            // A structured binding is not captured by name (clang 14, the
            // fuzz build's compiler, refuses it): the lambda takes a view.
            const std::string_view wanted = key;
            const auto named = [wanted](const ParamSpec& p) { return p.name == wanted; };
            const ParamSpec* spec = nullptr;
            if (const auto it = std::find_if(found->params.begin(), found->params.end(), named); it != found->params.end())
                spec = &*it;
            else if (const auto m = std::find_if(std::begin(kModifiers), std::end(kModifiers), named);
                     found->modifiers && m != std::end(kModifiers))
                spec = m;
            if (!spec) {
                if (found->open) continue;
                return "unknown parameter `" + key + "` of " + std::string(method) + " (it takes " + param_names(*found) + ")";
            }
            if (auto bad = wrong_kind(*spec, value)) return bad;
        }
    for (const ParamSpec& p : found->params)
        if (p.required && !member(params, p.name)) return "missing `" + std::string(p.name) + "`";
    return std::nullopt;
}

namespace {

Json reply_from_result(const UiCommandResult& result) {
    return result ? control_success_reply(*result) : control_error_reply_text(result.error());
}

Json finite_or_null(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

// Room left for synthetic input: a request that would queue past the
// bound is refused before anything is queued.
std::optional<Json> input_room(const SpreadsheetUi& ui, std::size_t batches) {
    if (ui.injected_input.size() + batches <= kMaxQueuedInputBatches) return std::nullopt;
    return control_error_reply("too much synthetic input is waiting (" + std::to_string(ui.injected_input.size()) +
                               " batches, at most " + std::to_string(kMaxQueuedInputBatches) +
                               "); wait for the window to take it, then retry");
}

void push_batch(SpreadsheetUi& ui, std::vector<toolkit::Event> batch) { ui.injected_input.push_back(std::move(batch)); }

const Json kUiRows[] = {
    {{"id", "ui.ribbonTab"}, {"label", "Ribbon Tab"}, {"params", ""}},
    {{"id", "view.collapseRibbon"}, {"label", "Collapse Ribbon"}, {"params", ""}},
    {{"id", "view.darkMode"}, {"label", "Dark Mode"}, {"params", ""}},
    {{"id", "view.theme"}, {"label", "Display Theme"}, {"params", ""}},
    {{"id", "view.animations"}, {"label", "Animations"}, {"params", "{on?: bool} (toggles without it) \xE2\x86\x92 {on}"}},
    {{"id", "options.autoComplete"}, {"label", "Enable AutoComplete for cell values"},
     {"params", "{on?: bool} (toggles without it) \xE2\x86\x92 {on}"}},
    {{"id", "view.interfaceScale"}, {"label", "Interface Size"},
     {"params", "{percent: 75\xE2\x80\x93" "200 | \"auto\"} (100 = auto; clamped)"}},
    {{"id", "ui.dialog"}, {"label", "Open Dialog"}, {"params", ""}},
    {{"id", "dataSheet.transpose"}, {"label", "Transpose"},
     {"params", "{} \xE2\x86\x92 {transposable}: a chart's data sheet swaps its rows and columns"}},
    {{"id", "ui.backstage"}, {"label", "File (Backstage view)"},
     {"params", "{page?: home|new|open|info|saveAs|print|export|options|close}"}},
    {{"id", "ui.printSettings"}, {"label", "Print Settings"},
     {"params", "{printer?: discovered name, copies?: 1..999, duplex?: printerDefault|off|longEdge|shortEdge|null, "
                "grayscale?: bool, refresh?: bool} \xE2\x86\x92 {printer,copies,duplex,grayscale,printers,ready,busy,"
                "discovering,status,detail}; {} inspects without submitting"}},
    {{"id", "ui.printSubmit"}, {"label", "Submit Print Job"},
     {"params", "existing file.print sheet/pagination params \xE2\x86\x92 {printing,bytes,pending}; submits without opening a dialog"}},
    {{"id", "app.language.set"}, {"label", "Interface Language"}, {"params", nullptr}},  // the codes: below
    {{"id", "app.language.english"}, {"label", "Interface Language: English"}, {"params", ""}},
    {{"id", "app.language.japanese"}, {"label", "Interface Language: Japanese"}, {"params", ""}},
};

}  // namespace

Json control_success_reply(Json value) { return Json{{"ok", true}, {"result", std::move(value)}}; }
Json control_error_reply(std::string message) { return Json{{"error", std::move(message)}, {"ok", false}}; }
Json control_error_reply_text(std::string_view message) { return control_error_reply(std::string(message)); }

std::string commit_result_message(const std::optional<std::string>& message) {
    return message ? *message : std::string("could not commit");
}

std::optional<toolkit::Key> parse_key_name(const std::optional<std::string>& text) {
    using toolkit::Key;
    if (!text) return std::nullopt;
    if (const auto key = toolkit::key_from_name(*text)) return key;
    static const std::pair<const char*, Key> kAliases[] = {
        {"down", Key::ArrowDown}, {"left", Key::ArrowLeft}, {"right", Key::ArrowRight}, {"up", Key::ArrowUp},
        {"esc", Key::Escape},     {"escape", Key::Escape},  {"tab", Key::Tab},          {"backspace", Key::Backspace},
        {"enter", Key::Enter},    {"return", Key::Enter},   {"space", Key::Space},      {"del", Key::Delete},
        {"delete", Key::Delete},  {"home", Key::Home},      {"end", Key::End},          {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown}, {"f2", Key::F2},       {"f4", Key::F4},            {"f9", Key::F9},
    };
    const std::string lower = ascii_lower(*text);
    for (const auto& [name, key] : kAliases)
        if (lower == name) return key;
    return std::nullopt;
}

void synthesize_click(SpreadsheetUi& ui, toolkit::Point at, bool secondary, std::uint32_t count, toolkit::Modifiers m) {
    push_batch(ui, {toolkit::PointerMoved{at}});
    const std::uint32_t n = count == 0 ? 1 : count;
    std::vector<toolkit::Event> presses;
    const auto button = secondary ? toolkit::PointerButton::Secondary : toolkit::PointerButton::Primary;
    for (std::uint32_t i = 0; i < n; ++i) {
        presses.push_back(toolkit::PointerButtonEvent{at, button, true, m});
        presses.push_back(toolkit::PointerButtonEvent{at, button, false, m});
    }
    push_batch(ui, std::move(presses));
}

void synthesize_drag(SpreadsheetUi& ui, toolkit::Point from, toolkit::Point to, std::uint32_t steps, toolkit::Modifiers m,
                     bool hold) {
    push_batch(ui, {toolkit::PointerMoved{from}});
    push_batch(ui, {toolkit::PointerButtonEvent{from, toolkit::PointerButton::Primary, true, m}});
    const std::uint32_t n = steps == 0 ? 1 : steps;
    for (std::uint32_t i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const auto x = static_cast<float>(from.x) + (static_cast<float>(to.x) - static_cast<float>(from.x)) * t;
        const auto y = static_cast<float>(from.y) + (static_cast<float>(to.y) - static_cast<float>(from.y)) * t;
        push_batch(ui, {toolkit::PointerMoved{{i == n ? to.x : x, i == n ? to.y : y}}});
    }
    if (!hold) push_batch(ui, {toolkit::PointerButtonEvent{to, toolkit::PointerButton::Primary, false, m}});
}

bool catalogue_row_matches(const Json& row, std::string_view needle) {
    if (!row.is_object()) return false;
    const auto has = [&](const Json& v) {
        return v.is_string() && ascii_lower(v.get<std::string>()).find(needle) != std::string::npos;
    };
    if (const auto it = row.find("id"); it != row.end() && has(*it)) return true;
    if (const auto it = row.find("label"); it != row.end() && has(*it)) return true;
    if (const auto it = row.find("menu"); it != row.end() && it->is_array())
        for (const Json& part : *it)
            if (has(part)) return true;
    return false;
}

Json command_catalogue(const SpreadsheetUi& ui, const Json& params) {
    Json rows = Json::array();
    for (CommandInfo& info : list_command_specs(ui.engine)) rows.push_back(command_info_into_json(std::move(info)));
    for (const Json& row : kUiRows) {
        Json r = row;
        if (r["id"] == "app.language.set") r["params"] = "{language: " + language_code_choices("|") + "} (alias: code)";
        r["enabled"] = true;
        r["ui"] = true;
        rows.push_back(std::move(r));
    }
    if (const auto search = text_param(params, "search")) {
        const std::string needle = ascii_lower(*search);
        Json kept = Json::array();
        for (Json& row : rows)
            if (catalogue_row_matches(row, needle)) kept.push_back(std::move(row));
        return kept;
    }
    return rows;
}

Json ui_state_to_json(const UiState& s) {
    return Json{{"animations", s.animations},
                {"autocomplete", s.autocomplete},
                {"dark", s.dark},
                {"formulaBarExpanded", s.formulaBarExpanded},
                {"interfaceScale", s.interfaceScale},
                {"language", std::string(language_code(s.language))},
                {"recent", s.recent},
                {"ribbonCollapsed", s.ribbonCollapsed},
                {"ribbonTab", s.ribbonTab},
                {"statusBar", s.statusBar},
                {"systemTheme", s.systemTheme}};
}

// The drawing objects (back to front) and filter buttons of the active
// sheet where the last frame placed them ([x, y, width, height] in points).
Json grid_objects_snapshot(const SpreadsheetUi& ui, Json& buttons) {
    Json objects = Json::array();
    buttons = Json::array();
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || !ui.grid.last_layout || doc->workbook->active_sheet >= doc->workbook->sheets.size())
        return objects;
    const Sheet& sheet = *doc->workbook->sheets[doc->workbook->active_sheet];
    const GridLayout& layout = *ui.grid.last_layout;
    const auto box = [](const toolkit::Rect& r) {
        return Json::array({finite_or_null(r.x), finite_or_null(r.y), finite_or_null(r.width), finite_or_null(r.height)});
    };
    const auto add = [&](const char* kind, std::uint32_t id, const Anchor& anchor) {
        const SheetObjectRef ref{kind, id};
        objects.push_back(Json{{"kind", kind},
                               {"id", id},
                               {"at", cell_ref_to_a1(anchor.cell)},
                               {"rect", box(object_anchor_rect(layout, anchor))},
                               {"selected", ui.grid.selected_object == std::optional<SheetObjectRef>(ref)}});
    };
    // Back to front, as the grid draws them: charts, pictures and shapes in
    // their stacking order, then the slicers, drawn over them.
    for (const DrawingSlot slot : drawing_stack(sheet)) {
        if (slot.kind == DrawingKind::Chart) add("chart", sheet.charts[slot.index].id, sheet.charts[slot.index].anchor);
        else if (slot.kind == DrawingKind::Image) add("image", sheet.images[slot.index].id, sheet.images[slot.index].anchor);
        else add("shape", sheet.shapes[slot.index].id, sheet.shapes[slot.index].anchor);
    }
    for (const Slicer& s : sheet.slicers) add("slicer", s.id, s.anchor);
    const auto add_buttons = [&](const RangeRef& r) {
        for (std::uint32_t c = r.start.col; c <= r.end.col && c < r.start.col + 64; ++c)
            buttons.push_back(Json{{"cell", cell_ref_to_a1(CellRef{r.start.row, c})},
                                   {"rect", box(filter_button_rect(layout, sheet, r.start.row, c))}});
    };
    if (autofilter_shows_buttons(sheet)) add_buttons(sheet.autofilter->range);
    // A table's header shows its own buttons until the sheet's AutoFilter
    // takes its header row (the first filter of a table column gives it one).
    const auto under_autofilter = [&](const Table& t) {
        const auto& af = sheet.autofilter;
        return af && af->range.start.row == t.range.start.row && af->range.start.col <= t.range.end.col &&
               t.range.start.col <= af->range.end.col;
    };
    for (const Table& t : sheet.tables)
        if (t.header_row && t.filter_button && !under_autofilter(t)) add_buttons(t.range);
    return objects;
}

// Every open pop-up as the toolkit keeps them (outermost first, then the
// tooltip shown), the grid's own with its kind and cell; and the innermost
// open one in short ({"kind"}, and "cell" for the grid's), null when none.
Json popups_snapshot(const SpreadsheetUi& ui, const toolkit::Context& ctx, Json& innermost) {
    const std::vector<toolkit::ShownPopup> shown = ctx.shown_popups();
    Json popups = toolkit::popup_records_json(shown);
    innermost = nullptr;
    const auto& request = ui.grid.popup_request;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].kind == toolkit::ShownPopup::Kind::Tooltip) continue;
        Json& record = popups[i];
        if (request && shown[i].id == grid_popup_id(request->kind)) {
            record["kind"] = grid_popup_kind_name(request->kind);
            record["cell"] = cell_ref_to_a1(request->cell);
        }
        innermost = Json{{"kind", record["kind"]}};
        if (record.contains("cell")) innermost["cell"] = record["cell"];
    }
    return popups;
}

namespace {

// What each sheet of the active document shows selected when it is shown,
// in sheet order ("B2:C4,E5"): the active sheet's current selection, the
// others' remembered ones.
Json sheet_selections_json(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return nullptr;
    const std::vector<Selection> shown = doc->shown_sheet_selections();
    Json out = Json::array();
    for (std::size_t i = 0; i < doc->workbook->sheet_count() && i < shown.size(); ++i) {
        std::string text;
        for (const RangeRef& r : shown[i].ranges) text += (text.empty() ? "" : ",") + range_ref_to_a1(r);
        out.push_back(Json{{"name", doc->workbook->sheet(i).name}, {"selection", text}});
    }
    return out;
}

// The application id and the icon's size the window was opened with.
Json window_identity_json(const SpreadsheetUi& ui) {
    if (!ui.window_identity) return nullptr;
    const auto& icon = ui.window_identity->icon;
    return Json{{"appId", ui.window_identity->app_id},
                {"icon", icon ? Json::array({icon->first, icon->second}) : Json(nullptr)}};
}

}  // namespace

Json ui_inspection_snapshot(const SpreadsheetUi& ui, const toolkit::Context& ctx) {
    static const char* kModes[] = {"Ready", "Enter", "Edit", "Point"};
    const toolkit::Rect screen = ctx.screen_rect();
    const auto round32 = [](double v) { return std::round(v * 32) / 32; };
    Json documents = Json::array();
    for (const OpenWorkbook& doc : ui.engine.workbooks) {
        // `reading`: a first screen shows while the file is read whole;
        // `cells`: what the active sheet holds so far.
        const Workbook& book = *doc.workbook;
        const std::uint64_t cells = book.active_sheet < book.sheet_count() ? book.sheet(book.active_sheet).cells.size() : 0;
        documents.push_back(Json{{"cells", cells},
                                 {"dirty", doc.modified()},
                                 {"reading", doc.reading_whole()},
                                 {"recalculating", doc.values_unsettled()},
                                 {"title", document_title(doc)}});
    }
    Json grid = nullptr;
    if (ui.grid.grid_rect) {
        const toolkit::Rect& g = *ui.grid.grid_rect;
        grid = Json::array({finite_or_null(g.x), finite_or_null(g.y), finite_or_null(g.width), finite_or_null(g.height)});
    }
    const auto [sx, sy] = sheet_scroll_of(ui);
    Json dialog = nullptr;
    if (ui.dialog) dialog = dialog_inspection(*ui.dialog, ctx);
    Json message = nullptr;
    if (ui.message_box) message = Json{{"text", ui.message_box->body}, {"title", ui.message_box->title}};
    const auto file_view = file_view_page_name(ui);
    Json edit = nullptr;
    if (ui.cell_edit)
        edit = Json{{"cell", cell_ref_to_a1(CellRef{ui.cell_edit->row, ui.cell_edit->column})},
                    {"formulaBar", ui.cell_edit->in_formula_bar},
                    {"point", cell_editor_accepts_reference(*ui.cell_edit)},
                    {"text", ui.cell_edit->text}};
    Json tabs = Json::array();
    for (const BottomBarsShown::Tab& t : ui.bars_shown.tabs)
        tabs.push_back(Json{{"name", t.name},
                            {"rect", Json::array({finite_or_null(t.rect.x), finite_or_null(t.rect.y),
                                                  finite_or_null(t.rect.width), finite_or_null(t.rect.height)})},
                            {"sheet", t.sheet}});
    Json filter_buttons, popup;
    Json objects = grid_objects_snapshot(ui, filter_buttons);
    Json popups = popups_snapshot(ui, ctx, popup);
    // The page layout view as the last frame showed it: its rectangle,
    // scale and scroll (layout units), the page size, gap and margins of
    // its pages (layout units), the header or footer being edited and the
    // margin being dragged.
    Json page_view = nullptr;
    if (const PageViewState& pv = ui.page_view; pv.view_rect && pv.cache.layout) {
        const PageLayout& l = pv.cache.layout->pages;
        const toolkit::Rect& r = *pv.view_rect;
        Json margins = Json::array();
        for (const double m : l.margins) margins.push_back(finite_or_null(m));
        Json hf = nullptr;
        if (pv.edit)
            hf = Json{{"kind", pv.edit->kind == HeaderFooterKind::Header ? "header" : "footer"},
                      {"page", Json::array({pv.edit->page_row, pv.edit->page_col})},
                      {"section", pv.edit->section},
                      {"texts", Json::array({pv.edit->texts[0], pv.edit->texts[1], pv.edit->texts[2]})}};
        Json drag = nullptr;
        if (pv.margin_drag) drag = Json{{"side", static_cast<int>(pv.margin_drag->side)}, {"value", finite_or_null(pv.margin_drag->current_value)}};
        page_view = Json{{"rect", Json::array({finite_or_null(r.x), finite_or_null(r.y), finite_or_null(r.width), finite_or_null(r.height)})},
                         {"scale", finite_or_null(pv.scale)},
                         {"scroll", Json::array({finite_or_null(pv.shown_scroll.first), finite_or_null(pv.shown_scroll.second)})},
                         {"page", Json::array({finite_or_null(l.page_width), finite_or_null(l.page_height)})},
                         {"gap", finite_or_null(l.gap)},
                         {"margins", margins},
                         {"edit", hf},
                         {"marginDrag", drag}};
    }
    Json snapshot{
        {"activeDocument", ui.engine.active},
        {"filterButtons", filter_buttons},
        {"objects", objects},
        {"pageView", page_view},
        {"popup", popup},
        {"popups", popups},
        {"sheetSelections", sheet_selections_json(ui)},
        {"sheetTabs", tabs},
        {"statusBar", ui.bars_shown.status},
        {"tabRename", ui.tab_rename ? Json(ui.tab_rename->text) : Json(nullptr)},
        {"backstage", file_view ? Json(*file_view) : Json(nullptr)},
        {"dialog", dialog},
        {"documents", documents},
        {"edit", edit},
        {"grid", grid},
        {"hoverCell", ui.grid.hover_cell ? Json(cell_ref_to_a1(*ui.grid.hover_cell)) : Json(nullptr)},
        {"message", message},
        {"mode", kModes[static_cast<int>(ui.engine.edit_mode) & 3]},
        // A save, export or print waiting for the book's calculation.
        {"outputWait", ui.output_wait ? Json{{"command", ui.output_wait->command}} : Json(nullptr)},
        {"textBox", ui.text_box_edit ? Json{{"id", ui.text_box_edit->shape}, {"text", ui.text_box_edit->text}} : Json(nullptr)},
        {"perf", Json{{"fps", finite_or_null(ui.fps)}, {"frameMs", finite_or_null(ui.frame_ms)}, {"gridMs", finite_or_null(ui.grid_ms)}}},
        {"scroll", Json::array({finite_or_null(sx), finite_or_null(sy)})},
        {"selectedChart", ui.selected_object ? Json(*ui.selected_object) : Json(nullptr)},
        {"taskPane", ui.task_pane ? Json(*ui.task_pane) : Json(nullptr)},
        {"keyTips", ui.key_tips.typed ? Json(*ui.key_tips.typed) : Json(nullptr)},
        {"ui", ui_state_to_json(ui.ui_state)},
        // The named widgets of the last frame with their rectangles
        // ([left, top, right, bottom] in points): what a client clicks.
        {"widgets", toolkit::widget_records_json(ctx.previous_widgets())},
        {"window", Json::array({round32(screen.width), round32(screen.height)})},
        // The title the window last gave the window system.
        {"windowTitle", ui.window_title ? Json(*ui.window_title) : Json(nullptr)},
        {"windowPosition", ui.window_position ? Json::array({round32(ui.window_position->x), round32(ui.window_position->y)})
                                              : Json(nullptr)},
        {"windowIdentity", window_identity_json(ui)},
    };
    return snapshot;
}

namespace {

// Where a click on a cell of the active sheet lands, as the last frame drew
// it: on its page in the page layout view, on the grid otherwise; whether
// it lies in view there; whether it has a place at all (a cell past the
// pages laid out has none: no point to press or drag to). None before a
// frame has laid that view out.
struct CellPlace {
    toolkit::Point centre;
    bool in_view = false;
    bool placed = true;
};
std::optional<CellPlace> cell_click_place(const SpreadsheetUi& ui, CellRef cell) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return std::nullopt;
    const auto sheet = static_cast<std::uint32_t>(doc->workbook->active_sheet);
    if (doc->workbook->sheet(sheet).view == SheetView::PageLayout) {
        const auto place = page_view_cell_place(ui.page_view, doc->doc_id, sheet, cell);
        if (!place) return std::nullopt;
        return CellPlace{place->centre, place->in_view, place->on_pages};
    }
    const auto centre = cell_screen_center(ui.grid, ui.engine, cell);
    if (!centre) return std::nullopt;
    return CellPlace{*centre, cell_center_in_view(ui.grid, ui.engine, cell)};
}

// The reply of a request that changed what the window shows: the next frame
// draws it.
ControlOutcome repainted(toolkit::Context& ctx, Json reply) {
    ctx.request_repaint();
    return reply;
}

// The reply of a request that only reads: it changed nothing to draw, so it
// asks for no frame after the one serving it (a client polling the window's
// state costs one frame a request, not two).
ControlOutcome read_only(Json reply) { return reply; }

// A command's reply, or, for a save that began waiting for the book's
// calculation, its answer deferred until the wait ends.
ControlOutcome output_or_reply(SpreadsheetUi& ui, toolkit::Context& ctx, const UiCommandResult& result) {
    // Only the request that began the wait is answered {"waiting": true}.
    if (const Json* waiting = result ? member(*result, "waiting") : nullptr;
        waiting && *waiting == Json(true) && ui.output_wait && ui.output_wait->serial == ui.output_wait_serial) {
        ctx.request_repaint();
        return DeferredOutput{ui.output_wait->serial};
    }
    return repainted(ctx, reply_from_result(result));
}

// The window's own settings and records: theme, ribbon, the widgets and the
// number of the last frame, the texts left untranslated; the window's focus,
// size and closing.
std::optional<ControlOutcome> window_request(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view method, const Json& params) {
    if (method == "ui.set") {
        if (const Json* v = member(params, "dark"); v && v->is_boolean()) {
            ui.ui_state.dark = v->get<bool>();
            ui.ui_state.systemTheme = false;
        }
        if (const Json* v = member(params, "formulaBar"); v && v->is_boolean())
            (void)execute_ui_command(ui, "view.formulaBar", Json{{"on", v->get<bool>()}});
        if (const Json* v = member(params, "ribbonCollapsed"); v && v->is_boolean()) ui.ui_state.ribbonCollapsed = v->get<bool>();
        if (const Json* v = member(params, "animations"); v && v->is_boolean()) ui.ui_state.animations = v->get<bool>();
        Json state = ui_state_to_json(ui.ui_state);
        state["formulaBar"] = ui.engine.prefs.formulaBar;
        return repainted(ctx, control_success_reply(std::move(state)));
    }
    // {"record": true} starts keeping the texts drawn that the current
    // language's table lacks; without it, the texts kept so far.
    if (method == "ui.untranslated") {
        if (const Json* v = member(params, "record"); v && v->is_boolean()) {
            record_untranslated(v->get<bool>());
            return repainted(ctx, control_success_reply(nullptr));
        }
        return control_success_reply(Json(untranslated_keys()));
    }
    // The tab as the ribbon's own command selects it (a name that is no tab
    // refused), then the ribbon expanded.
    if (method == "ui.ribbon") {
        const Json* tab = member(params, "tab");
        auto selected = execute_ui_command(ui, "ui.ribbonTab", tab ? Json{{"tab", *tab}} : Json::object());
        if (!selected) return control_error_reply(std::move(selected.error()));
        ui.ui_state.ribbonCollapsed = false;
        return repainted(ctx, control_success_reply(nullptr));
    }
    // The widgets of the last frame that carry inspection information (menu
    // entries, buttons, tabs) with their rectangles; with {"name": N} only
    // those of that name (a client looking for the control it clicks).
    if (method == "ui.widgets") {
        Json widgets = toolkit::widget_records_json(ctx.previous_widgets());
        if (const Json* name = member(params, "name")) {
            if (!name->is_string()) return control_error_reply_text("`name` must be a text");
            Json named = Json::array();
            for (Json& w : widgets)
                if (w["name"] == *name) named.push_back(std::move(w));
            widgets = std::move(named);
        }
        return read_only(control_success_reply(std::move(widgets)));
    }
    // The number of the frame that serves the request: each request is served
    // in a frame of its own after the one before it, so a client waits a few
    // frames (a page drawn, then placed) by asking this, not by sleeping.
    // With {"frames": N} the answer comes at the end of the N-th frame after
    // the one that took it, with that frame's number: one request for a
    // wait of N frames, run back to back.
    if (method == "ui.frame") {
        const Json* frames = member(params, "frames");
        if (frames && !(frames->is_number_integer() && frames->get<std::int64_t>() >= 0 &&
                        frames->get<std::int64_t>() <= kMaxFramesWaited))
            return control_error_reply("`frames` must be a whole number from 0 to " + std::to_string(kMaxFramesWaited));
        const std::int64_t wait = count_param(params, "frames", 0);
        if (wait == 0) return read_only(control_success_reply(Json{{"frame", ctx.frame_number()}}));
        ctx.request_repaint();
        return DeferredFrame{ctx.frame_number() + static_cast<std::uint64_t>(wait)};
    }
    // The focus as the window system gives and takes it: {"focused": false}
    // is the window losing it (another program in front), without it the
    // window is given the focus; either reaches the frames as the system's
    // report does, queued with the other input.
    if (method == "ui.focus") {
        const Json* focused = member(params, "focused");
        const bool give = !(focused && focused->is_boolean() && !focused->get<bool>());
        if (auto full = input_room(ui, 1)) return *full;
        if (give) {
            toolkit::ViewportCommand c;
            c.kind = toolkit::ViewportCommand::Kind::Focus;
            ctx.send_viewport_cmd(c);
        }
        push_batch(ui, {toolkit::FocusEvent{give}});
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "app.quit" || method == "ui.resize") {
        toolkit::ViewportCommand c;
        c.kind = method == "app.quit" ? toolkit::ViewportCommand::Kind::Close : toolkit::ViewportCommand::Kind::InnerSize;
        // A quit that asks nothing, for scripts: changed workbooks are left.
        if (method == "app.quit" && flag_param(params, "force")) ui.force_close = true;
        if (method == "ui.resize")
            c.size = {std::max(number_param(params, "width"), 400.0f), std::max(number_param(params, "height"), 300.0f)};
        ctx.send_viewport_cmd(c);
        return repainted(ctx, control_success_reply(nullptr));
    }
    return std::nullopt;
}

// The open dialog and message box: open one, set a field, press OK, a
// button or Cancel.
std::optional<ControlOutcome> dialog_request(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view method, const Json& params) {
    // "dialog" is null for the names that open no dialog window (the File
    // view, a pane, a picker) or one that cannot open now; a name that opens
    // nothing at all is refused.
    if (method == "ui.dialog") {
        const auto name = text_param(params, "name");
        if (!name) return control_error_reply_text("missing `name`");
        if (!open_dialog(ui, *name, params))
            return control_error_reply("`name` is \"" + shown_value(*name) + "\": no dialog, pane or File view page has that name");
        return repainted(ctx, control_success_reply(Json{{"dialog", ui.dialog ? Json(ui.dialog->kind) : Json(nullptr)}}));
    }
    if (method == "ui.dialog.set") {
        if (!ui.dialog) return control_error_reply_text("no dialog is open");
        const auto field = text_param(params, "field");
        if (!field) return control_error_reply_text("missing `field`");
        const Json* value = member(params, "value");
        if (*field == "tab" || *field == "search") {
            const std::string text = value && value->is_string() ? value->get<std::string>() : std::string();
            (*field == "tab" ? ui.dialog->tab : ui.dialog->query) = text;
        } else {
            set_dialog_field(*ui.dialog, *field, value ? *value : Json(nullptr));
        }
        return repainted(ctx, control_success_reply(dialog_values_for_display(*ui.dialog)));
    }
    if (method == "ui.dialog.confirm") {
        if (!ui.dialog) return control_error_reply_text("no dialog is open");
        if (!ui.dialog->command) return repainted(ctx, control_error_reply_text("this dialog has no OK command; drive it with its own commands"));
        ui.message_box.reset();
        confirm_open_dialog(ui);
        if (ui.message_box) return repainted(ctx, control_error_reply_text(ui.message_box->body));
        return repainted(ctx, control_success_reply(Json{{"dialog", ui.dialog ? Json(ui.dialog->kind) : Json(nullptr)}}));
    }
    if (method == "ui.dialog.click") {
        if (!ui.dialog) return control_error_reply_text("no dialog is open");
        const auto name = text_param(params, "name");
        if (!name) return control_error_reply_text("missing `name`");
        // A role picks the control among widgets of one name: the combo box
        // rather than the label beside it, drawn first with the same text.
        const std::string role = text_param(params, "role").value_or("");
        const auto at = dialog_widget_center(*ui.dialog, ctx, *name, 0, role);
        if (!at)
            return control_error_reply("the dialog shows no " + (role.empty() ? std::string("widget") : role) + " named `" + *name + "`");
        const std::int64_t count = count_param(params, "count", 1);
        if (count > kMaxClickCount)
            return control_error_reply("`count` is " + std::to_string(count) + ": at most " + std::to_string(kMaxClickCount));
        if (auto full = input_room(ui, 2)) return *full;
        synthesize_click(ui, *at, false, static_cast<std::uint32_t>(count), toolkit::Modifiers{});
        return repainted(ctx, control_success_reply(Json{{"x", finite_or_null(at->x)}, {"y", finite_or_null(at->y)}}));
    }
    if (method == "ui.dialog.cancel") {
        ui.dialog.reset();
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.message.dismiss") {
        ui.message_box.reset();
        return repainted(ctx, control_success_reply(nullptr));
    }
    return std::nullopt;
}

// The cell editor: begin, replace the typed text, commit with a move, cancel.
std::optional<ControlOutcome> cell_edit_request(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view method, const Json& params) {
    // An edit that could not begin (no sheet, a picture in the cell, a text
    // box whose text was refused) answers so, with the message it queued.
    if (method == "ui.edit.begin") {
        const bool showing = ui.message_box.has_value();
        if (begin_cell_edit(ui, text_param(params, "text"), false)) return repainted(ctx, control_success_reply(nullptr));
        return repainted(ctx, control_error_reply(ui.message_box && !showing ? ui.message_box->body
                                                                             : std::string("the active cell cannot be edited now")));
    }
    if (method == "ui.edit.text") {
        if (!ui.cell_edit) return control_error_reply_text("not editing");
        ui.cell_edit->text = text_param(params, "text").value_or("");
        ui.cell_edit->cursor = count_scalars(ui.cell_edit->text);
        ui.cell_edit->inserted_reference = false;
        ui.cell_edit->suggestion.reset();
        ui.cell_edit->cursor_changed = true;
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.edit.commit") {
        const ChoiceArgument move = choice_param(params, "move", {"up", "down", "left", "right", "none"}, "down");
        if (!move.choice) return control_error_reply(move.refusal);
        if (!ui.cell_edit) return control_error_reply_text("not editing");
        std::int64_t dr = 1, dc = 0;
        if (*move.choice == "up") dr = -1;
        else if (*move.choice == "left") dr = 0, dc = -1;
        else if (*move.choice == "right") dr = 0, dc = 1;
        else if (*move.choice == "none") dr = 0;
        if (commit_cell_edit(ui, dr, dc)) return repainted(ctx, control_success_reply(nullptr));
        // The refusal's queued message stays pending (the window shows it).
        const std::optional<std::string> refusal = ui.message_box ? std::optional(ui.message_box->body) : std::nullopt;
        return repainted(ctx, control_error_reply(commit_result_message(refusal)));
    }
    if (method == "ui.edit.cancel") {
        cancel_cell_edit(ui);
        return repainted(ctx, control_success_reply(nullptr));
    }
    return std::nullopt;
}

// Pointer and key input as a user gives it, queued for the next frames
// (bounded: a full queue answers so).
std::optional<ControlOutcome> synthetic_input_request(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view method, const Json& params) {
    // Read where a method takes them: the position and the keyboard's
    // modifiers are not every input method's.
    const auto mods = [&params] { return control_modifiers(params); };
    const auto at = [&params] { return toolkit::Point{number_param(params, "x"), number_param(params, "y")}; };
    if (method == "ui.move") {
        if (auto full = input_room(ui, 1)) return *full;
        push_batch(ui, {toolkit::PointerMoved{at()}});
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.click" || method == "ui.cell.click") {
        const std::int64_t count = count_param(params, "count", 1);
        if (count > kMaxClickCount)
            return control_error_reply("`count` is " + std::to_string(count) + ": at most " + std::to_string(kMaxClickCount));
        const ChoiceArgument button = choice_param(params, "button", {"left", "right"}, "left");
        if (!button.choice) return control_error_reply(button.refusal);
        const bool secondary = *button.choice == "right";
        toolkit::Point target = method == "ui.click" ? at() : toolkit::Point{};
        if (method == "ui.cell.click") {
            const CellArgument arg = cell_param(params, "cell", "missing `cell`");
            if (!arg.cell) return control_error_reply(arg.refusal);
            const CellRef* cell = &*arg.cell;
            const auto place = cell_click_place(ui, *cell);
            if (!place) return control_error_reply_text("no grid yet");
            // A cell scrolled out of view has its centre on whatever lies
            // there (the formula bar, the ribbon): the click is refused
            // rather than landing on another control.
            if (!place->in_view)
                return control_error_reply_text("cell " + cell_ref_to_a1(*cell) + " is not in view: scroll to it first");
            target = place->centre;
        }
        if (auto full = input_room(ui, 2)) return *full;
        synthesize_click(ui, target, secondary, static_cast<std::uint32_t>(count), mods());
        if (method == "ui.cell.click") return repainted(ctx, control_success_reply(Json{{"x", finite_or_null(target.x)}, {"y", finite_or_null(target.y)}}));
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.drag" || method == "ui.cell.drag") {
        std::int64_t steps = 8;
        toolkit::Point from, to;
        if (method == "ui.drag") {
            from = at();
            to = {number_param(params, "toX"), number_param(params, "toY")};
            steps = count_param(params, "steps", 8);
            if (steps > kMaxDragSteps)
                return control_error_reply("`steps` is " + std::to_string(steps) + ": at most " + std::to_string(kMaxDragSteps));
        } else {
            const CellArgument from_arg = cell_param(params, "from", "missing `from`/`to`");
            const CellArgument to_arg = cell_param(params, "to", "missing `from`/`to`");
            if (!from_arg.cell) return control_error_reply(from_arg.refusal);
            if (!to_arg.cell) return control_error_reply(to_arg.refusal);
            const auto& a = from_arg.cell;
            const auto& b = to_arg.cell;
            const auto ca = cell_click_place(ui, *a), cb = cell_click_place(ui, *b);
            if (!ca || !cb) return control_error_reply_text("no grid yet");
            if (!ca->in_view)
                return control_error_reply_text("cell " + cell_ref_to_a1(*a) + " is not in view: scroll to it first");
            // The end may lie out of view (a user's pointer leaves the
            // grid too), but it must have a place: one past the pages laid
            // out has none, and is refused as a click on it is.
            if (!cb->placed)
                return control_error_reply_text("cell " + cell_ref_to_a1(*b) + " is not in view: scroll to it first");
            from = ca->centre;
            to = cb->centre;
        }
        if (auto full = input_room(ui, static_cast<std::size_t>(steps) + 3)) return *full;
        synthesize_drag(ui, from, to, static_cast<std::uint32_t>(steps), mods(), flag_param(params, "hold"));
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.release") {
        if (auto full = input_room(ui, 1)) return *full;
        push_batch(ui, {toolkit::PointerButtonEvent{at(), toolkit::PointerButton::Primary, false, mods()}});
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.key") {
        const auto key = parse_key_name(text_param(params, "key"));
        if (!key) return control_error_reply_text("unknown or missing `key`");
        if (auto full = input_room(ui, 1)) return *full;
        // With `text`, the character the key types comes between its press
        // and its release, as a keyboard's text input does.
        const toolkit::Modifiers held = mods();
        std::vector<toolkit::Event> batch{toolkit::KeyEvent{*key, std::nullopt, true, false, held}};
        if (auto typed = text_param(params, "text")) batch.push_back(toolkit::TextEvent{std::move(*typed)});
        batch.push_back(toolkit::KeyEvent{*key, std::nullopt, false, false, held});
        push_batch(ui, std::move(batch));
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.touch") {
        // One finger's event: down, move or up at (x, y); `finger` tells
        // the fingers of a multi-touch apart (0 unless given).
        const ChoiceArgument chosen = choice_param(params, "phase", {"down", "move", "up"}, std::nullopt);
        if (!chosen.choice) return control_error_reply(chosen.refusal);
        const std::string& phase = *chosen.choice;
        const std::int64_t finger = count_param(params, "finger", 0);
        if (auto full = input_room(ui, 1)) return *full;
        push_batch(ui, {toolkit::TouchEvent{static_cast<std::uint64_t>(std::max<std::int64_t>(finger, 0)),
                                            phase == "down"   ? toolkit::TouchPhase::Down
                                            : phase == "move" ? toolkit::TouchPhase::Move
                                                              : toolkit::TouchPhase::Up,
                                            at()}});
        return repainted(ctx, control_success_reply(nullptr));
    }
    if (method == "ui.text") {
        if (auto full = input_room(ui, 1)) return *full;
        push_batch(ui, {toolkit::TextEvent{text_param(params, "text").value_or("")}});
        return repainted(ctx, control_success_reply(nullptr));
    }
    return std::nullopt;
}

// The commands that read the workbook whole (saving, exporting, printing),
// the ways into the File view and a switch to another workbook write an
// edit still open first (a cell, a text box, a header, a tab's name), as the
// window's own buttons and keys do: a PDF exported under the typing would
// lack it, and the other workbook would take the text. A refused edit stops
// the command with its message.
std::optional<ControlOutcome> commit_edits_before(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view id,
                                                  const Json* args) {
    if (!edit_in_progress(ui)) return std::nullopt;
    const Json* name = args && id == "ui.dialog" ? member(*args, "name") : nullptr;
    const bool file_view_dialog = name && name->is_string() && (*name == "backstage" || *name == "options");
    if (!(id.starts_with("file.") || id == "window.activate" || id == "ui.backstage" || file_view_dialog)) return std::nullopt;
    if (commit_edits_in_progress(ui)) return std::nullopt;
    return repainted(ctx, control_error_reply_text(ui.message_box ? std::string_view(ui.message_box->body) : "could not commit the edit"));
}

// app.open's answer from the open `run` makes: the open's messages are the
// reply, not a message box (taken from the requests the frame would carry
// out); one already showing, or queued before it, stays. An open that
// shows its first screen (its result `reading: true`) is answered later,
// from its finished result, the same way; its messages come then.
Json app_open_answer(SpreadsheetUi& ui, const std::string& path, const std::function<UiCommandResult()>& run) {
    auto showing = std::move(ui.message_box);
    ui.message_box.reset();
    std::vector<UiRequest> earlier;
    std::erase_if(ui.engine.ui_requests, [&earlier](UiRequest& r) {
        if (r.kind != UiRequest::Kind::Message) return false;
        earlier.push_back(std::move(r));
        return true;
    });
    auto result = run();
    const bool reading = first_screen_document(ui, result).has_value();
    if (result && !reading) note_opened_workbook(ui, path, *result);
    if (result && reading) ui.file_view.reset();
    auto message = std::move(ui.message_box);
    ui.message_box = std::move(showing);
    std::erase_if(ui.engine.ui_requests, [&message, &ui](UiRequest& r) {
        if (r.kind != UiRequest::Kind::Message) return false;
        message = program_message_box(ui, std::move(r.text));
        return true;
    });
    ui.engine.ui_requests.insert(ui.engine.ui_requests.begin(), std::make_move_iterator(earlier.begin()),
                                 std::make_move_iterator(earlier.end()));
    if (!result) return control_error_reply(text_after_backtick_colon(result.error()));
    if (reading) return Json(nullptr);
    // A book that opened with the reader's warnings is open: the reply
    // says so and carries them.
    const Json* warnings = result->is_object() ? member(*result, "warnings") : nullptr;
    const bool warned = warnings && warnings->is_array() && !warnings->empty();
    if (message && !warned) return control_error_reply_text(message->body);
    const OpenWorkbook* doc = ui.engine.active_document();
    Json answer{{"title", doc ? Json(document_title(*doc)) : Json(nullptr)}};
    if (warned) answer["warnings"] = *warnings;
    return control_success_reply(std::move(answer));
}

}  // namespace

ControlOutcome control_request(SpreadsheetUi& ui, toolkit::Context& ctx, std::string_view method, const Json& params) {
    const ReadingScope reading(method, params);
    if (auto refused = refused_control_params(method, params)) return control_error_reply(std::move(*refused));
    if (method == "command" || method == "engine.execute" || method == "ui.menu.invoke") {
        auto id = text_param(params, "command");
        if (!id) id = text_param(params, "id");
        if (!id || !params.is_object()) return control_error_reply_text("missing `command`");
        const Json* args = member(params, "params");
        if (auto refused = commit_edits_before(ui, ctx, *id, args)) return std::move(*refused);
        return output_or_reply(ui, ctx, run_ui_command_result(ui, *id, args && !args->is_null() ? *args : Json::object()));
    }
    if (method == "cell.get" || method == "sheet.read" || method == "selection.stats" || method == "document.inspect") {
        return read_only(reply_from_result(execute_command_text_error(ui.engine, method, params)));
    }
    if (method == "engine.commands") return read_only(control_success_reply(command_catalogue(ui, params)));
    if (method == "engine.journal") {
        Json list = Json::array();
        for (const CommandLogEntry& e : ui.engine.command_log) list.push_back(Json{{"command", e.id}, {"params", e.args}});
        return read_only(control_success_reply(std::move(list)));
    }
    if (method == "ui.inspect") return read_only(control_success_reply(ui_inspection_snapshot(ui, ctx)));
    if (auto refused = commit_edits_before(ui, ctx, method == "app.save" ? "file.save" : method, &params))
        return std::move(*refused);
    if (method == "ui.screenshot") return DeferredScreenshot{text_param(params, "path")};
    for (const auto request : {window_request, dialog_request, cell_edit_request, synthetic_input_request})
        if (auto outcome = request(ui, ctx, method, params)) {
            check_listed_method(method);
            return std::move(*outcome);
        }
    if (method == "app.open") {
        const auto path = text_param(params, "path");
        if (!path) return control_error_reply_text("missing `path`");
        const auto password = text_param(params, "password");
        std::optional<std::uint64_t> reading;
        Json answer = app_open_answer(ui, *path, [&] {
            UiCommandResult result =
                run_open_command(ui, Json{{"password", password ? Json(*password) : Json(nullptr)}, {"path", *path}});
            reading = first_screen_document(ui, result);
            return result;
        });
        // A first screen shows: the answer waits for the whole read.
        ctx.request_repaint();
        if (reading) return DeferredOpen{*reading, *path};
        return answer;
    }
    if (method == "app.save") {
        const auto path = text_param(params, "path");
        Json args{{"path", path ? Json(*path) : Json(nullptr)}};
        if (const Json* replace = member(params, "replace"); replace && replace->is_boolean()) args["replace"] = *replace;
        return output_or_reply(ui, ctx, run_ui_command_result(ui, "file.save", std::move(args)));
    }
    if (find_command_spec(ui.engine.commands, method))
        return output_or_reply(ui, ctx, run_ui_command_result(ui, method, params));
    return control_error_reply("unknown method `" + std::string(method) + "`");
}

void register_screenshot(ControlChannelState& channel, double now, ReplySender reply, std::optional<std::string> path) {
    const std::uint64_t id = ++channel.screenshot_counter;
    channel.pending_captures.push_back({id, 0});
    channel.pending_screenshot_replies.push_back(
        {std::make_shared<ReplySender>(std::move(reply)), std::move(path), id, now + kScreenshotDeadlineMs});
}

bool is_input_method(std::string_view method) {
    static constexpr std::string_view kInput[] = {"ui.click", "ui.cell.click", "ui.drag", "ui.cell.drag", "ui.move",
                                                  "ui.release", "ui.key", "ui.text", "ui.touch"};
    return std::find(std::begin(kInput), std::end(kInput), method) != std::end(kInput);
}

void drain_control_requests(SpreadsheetUi& ui, ControlChannelState& channel, toolkit::Context& ctx) {
    if (!channel.queue) return;
    while (auto request = channel.queue->try_pop()) channel.held.push_back(std::move(*request));
    ui.control_busy = !ui.injected_input.empty() || !channel.held.empty() || !channel.pending_captures.empty() ||
                      !channel.pending_screenshot_replies.empty() || !channel.pending_frames.empty();
    // A save that waited for the book's calculation is answered once the
    // wait has ended (carried out, cancelled, or its book closed).
    if (channel.pending_output && ui.output_wait_ended && ui.output_wait_ended->serial == channel.pending_output->serial) {
        const SpreadsheetUi::OutputWaitEnd& end = *ui.output_wait_ended;
        (void)channel.pending_output->reply->send(end.answer ? control_success_reply(*end.answer)
                                                             : control_error_reply_text(end.error));
        channel.pending_output.reset();
        ctx.request_repaint();
    }
    // An `app.open` showing its first screen is answered once its whole
    // read has ended; the requests sent after it wait for that answer, as
    // they would wait for a whole open.
    if (channel.pending_open) {
        auto answer = take_finished_open(ui, channel.pending_open->open.doc_id);
        if (!answer) return;
        const PendingOpenReply pending = std::move(*channel.pending_open);
        channel.pending_open.reset();
        ui.control_pending_open.reset();
        (void)pending.reply->send(app_open_answer(ui, pending.open.path, [&answer] { return std::move(*answer); }));
        ctx.request_repaint();
    }
    while (!channel.held.empty()) {
        // A program asked to stop takes no more requests: its loop ends
        // after this frame, and the connections left waiting are let go.
        if (program_stop_requested()) break;
        // This frame's input is taken in its update, after this step: what
        // comes after it is carried out in the next frame.
        if (!is_input_method(channel.held.front().method) && (!ui.injected_input.empty() || ui.input_in_frame)) {
            ctx.request_repaint();
            break;
        }
        ControlRequest request = std::move(channel.held.front());
        channel.held.pop_front();
        ControlOutcome outcome = control_request(ui, ctx, request.method, request.params);
        if (auto* deferred = std::get_if<DeferredScreenshot>(&outcome)) {
            register_screenshot(channel, ui.now_ms(), std::move(request.reply), std::move(deferred->path));
        } else if (auto* output = std::get_if<DeferredOutput>(&outcome)) {
            if (channel.pending_output)
                (void)channel.pending_output->reply->send(control_error_reply_text("another save took its place"));
            channel.pending_output = PendingOutputReply{std::make_shared<ReplySender>(std::move(request.reply)), output->serial};
        } else if (auto* frame = std::get_if<DeferredFrame>(&outcome)) {
            channel.pending_frames.push_back({std::make_shared<ReplySender>(std::move(request.reply)), frame->frame});
        } else if (auto* open = std::get_if<DeferredOpen>(&outcome)) {
            channel.pending_open = PendingOpenReply{std::make_shared<ReplySender>(std::move(request.reply)), *open};
            ui.control_pending_open = open->doc_id;
            break;
        } else {
            (void)request.reply.send(std::move(std::get<Json>(outcome)));
        }
    }
    if (!ui.injected_input.empty()) ctx.request_repaint();
}

void issue_pending_screenshots(ControlChannelState& channel, toolkit::Context& ctx) {
    std::vector<PendingCapture> kept;
    const bool still = !channel.last_frame_painted || !channel.last_frame_painted();
    for (PendingCapture& capture : channel.pending_captures) {
        ++capture.frames;
        if (capture.frames >= kScreenshotFramesBeforeCapture &&
            (still || capture.frames >= kScreenshotMostFramesBeforeCapture)) {
            toolkit::ViewportCommand c;
            c.kind = toolkit::ViewportCommand::Kind::Screenshot;
            c.user_data = capture.id;
            ctx.send_viewport_cmd(c);
        } else {
            kept.push_back(capture);
        }
    }
    channel.pending_captures = std::move(kept);
    if (!channel.pending_captures.empty() || !channel.pending_screenshot_replies.empty()) ctx.request_repaint_after(0.016);
}

Json screenshot_reply(const toolkit::Image& image, const std::optional<std::string>& path) {
    if (image.width < 0 || image.height < 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return control_error_reply_text("bad image");
    auto png = toolkit::write_png(image);
    if (!png) return control_error_reply_text(png.error().message);
    if (path) {
        if (auto saved = replace_file(*path, *png); !saved) return control_error_reply_text(saved.error().message);
        return control_success_reply(Json{{"height", image.height}, {"path", *path}, {"width", image.width}});
    }
    return control_success_reply(Json{{"base64", base64_encode(*png)}, {"height", image.height}, {"width", image.width}});
}

void finish_screenshots(ControlChannelState& channel, toolkit::Context& ctx, double now) {
    auto& pending = channel.pending_screenshot_replies;
    if (pending.empty()) return;
    for (const toolkit::Event& e : ctx.input().events()) {
        const auto* shot = std::get_if<toolkit::ScreenshotEvent>(&e);
        if (!shot || !shot->image) continue;
        const auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.id == shot->user_data; });
        if (it == pending.end()) continue;
        auto reply = std::move(it->reply);
        const auto path = std::move(it->path);
        pending.erase(it);
        (void)reply->send(screenshot_reply(*shot->image, path));
    }
    std::vector<PendingScreenshotReply> kept;
    for (auto& p : pending) {
        const bool captured = std::none_of(channel.pending_captures.begin(), channel.pending_captures.end(),
                                           [&](const PendingCapture& c) { return c.id == p.id; });
        if (captured) ++p.frames_after_capture;
        if (p.deadline <= now && p.frames_after_capture >= kScreenshotFramesAfterCapture)
            (void)p.reply->send(control_error_reply_text(kScreenshotTimeoutText));
        else kept.push_back(std::move(p));
    }
    pending = std::move(kept);
}

void finish_frame_waits(ControlChannelState& channel, toolkit::Context& ctx) {
    const std::uint64_t now = ctx.frame_number();
    std::erase_if(channel.pending_frames, [now](const PendingFrameReply& p) {
        if (p.frame > now) return false;
        (void)p.reply->send(control_success_reply(Json{{"frame", now}}));
        return true;
    });
    if (!channel.pending_frames.empty()) ctx.request_repaint();
}

std::shared_ptr<ControlChannelState> install_control_channel(SpreadsheetUi& ui, std::shared_ptr<ControlRequestQueue> queue,
                                                             std::function<bool()> last_frame_painted) {
    auto channel = std::make_shared<ControlChannelState>();
    channel->queue = queue;
    channel->last_frame_painted = std::move(last_frame_painted);
    ui.control_requests = std::move(queue);
    ui.drain_control_requests = [channel](SpreadsheetUi& state, toolkit::Context& ctx) {
        drain_control_requests(state, *channel, ctx);
    };
    ui.finish_control_frame = [channel](SpreadsheetUi& state, toolkit::Context& ctx) {
        issue_pending_screenshots(*channel, ctx);
        finish_screenshots(*channel, ctx, state.now_ms());
        finish_frame_waits(*channel, ctx);
    };
    return channel;
}

}  // namespace kg::sheet::ui
