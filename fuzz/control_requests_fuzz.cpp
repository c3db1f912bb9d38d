// Control-channel requests as the window's frame carries them out: up to
// eight, one a line, each in a frame of its own on one fresh window, so that
// a later request meets what an earlier one opened (a dialog to set, a cell
// edit to type into). Their methods are those that act on the window alone
// (synthetic input, the window's size, its settings, dialogs, the cell
// editor, the catalogue). Every reply is a JSON object with a boolean "ok",
// a refusal carries its error text, a request whose params its method does
// not take is refused with that error and changes nothing, and no request
// asks for a frame the painter cannot hold or queues input past the bound.
// After the requests the whole window is laid out and painted once, at most
// 1,920 x 1,200 pixels, so that what they left open is drawn. Each input
// starts with the interface's record of untranslated texts off and empty:
// it belongs to the process, and an input that turned it on must not change
// how the next one runs (nor, left on at its end, what else the process runs).
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/control/control_requests.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "fuzz/fuzz_target.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "toolkit/fonts/font_set.h"

namespace {

constexpr std::string_view kWindowMethods[] = {
    "ui.inspect",  "ui.set",         "ui.ribbon",          "ui.widgets",       "ui.frame",       "ui.focus",
    "ui.resize",   "ui.dialog",      "ui.dialog.set",      "ui.dialog.confirm", "ui.dialog.click", "ui.dialog.cancel",
    "ui.message.dismiss", "ui.edit.begin", "ui.edit.text", "ui.edit.commit",   "ui.edit.cancel", "ui.move",
    "ui.click",    "ui.drag",        "ui.release",         "ui.key",           "ui.text",        "ui.touch",
    "ui.cell.click", "ui.cell.drag", "engine.commands",    "engine.journal",   "ui.untranslated"};

constexpr std::size_t kMaxRequests = 8;
// The largest window painted after the requests.
constexpr int kDrawnWidth = 1920, kDrawnHeight = 1200;

struct Request {
    std::string method;
    kg::Json params;
};

// The request a line holds, if it is one of the window's own methods; a
// dialog that reads the disk (the file chooser) or the machine is left out.
std::optional<Request> window_request(std::string_view line) {
    auto request = kg::parse_json(line, kg::JsonLimits{1 << 16, 64});
    if (!request || !request->is_object()) return std::nullopt;
    const auto method_at = request->find("method");
    if (method_at == request->end() || !method_at->is_string()) return std::nullopt;
    Request r{method_at->get<std::string>(), kg::Json::object()};
    if (std::find(std::begin(kWindowMethods), std::end(kWindowMethods), r.method) == std::end(kWindowMethods)) return std::nullopt;
    if (const auto params_at = request->find("params"); params_at != request->end()) r.params = *params_at;
    if (r.method == "ui.dialog" && r.params.is_object()) {
        const auto name = r.params.find("name");
        if (name != r.params.end() && name->is_string() && (*name == "fileChooser" || *name == "open" || *name == "saveAs"))
            return std::nullopt;
    }
    return r;
}

}  // namespace

KG_FUZZ_TARGET(control_requests) {
    using namespace kg::sheet::ui;
    std::vector<Request> requests;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at < input.size() && requests.size() < kMaxRequests;) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        if (auto r = window_request(input.substr(at, end - at))) requests.push_back(std::move(*r));
        at = end + 1;
    }
    if (requests.empty()) return 0;
    // Turning the record on forgets what it kept; then off, as a window starts.
    record_untranslated(true);
    record_untranslated(false);

    static const std::shared_ptr<kg::toolkit::FontSet> fonts = *kg::toolkit::FontSet::create(kg::toolkit::installed_font_families());
    kg::sheet::Engine engine(kg::sheet::all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    // The interface's fonts, made once for every input (a Japanese
    // interface makes its own when a frame switches to it).
    static const UiFonts ui_fonts = build_ui_fonts(ui);
    static const bool ui_fonts_non_japanese = ui.ui_state.language != UiLanguage::Ja;
    kg::platform::TestClock clock;
    kg::toolkit::HeadlessWindow window(fonts, clock, {1440, 900, 1, kg::toolkit::Color::rgb(0xFFFFFF), false});
    for (const Request& request : requests) {
        const std::optional<std::string> refused = refused_control_params(request.method, request.params);
        const std::size_t queued = ui.injected_input.size();
        const std::optional<std::string> dialog = ui.dialog ? std::optional(ui.dialog->kind) : std::nullopt;
        const double width = window.width(), height = window.height();
        ControlOutcome outcome;
        const auto frame = window.run_frame(
            {}, [&](kg::toolkit::Context& ctx) { outcome = control_request(ui, ctx, request.method, request.params); }, false);
        KG_FUZZ_EXPECT(frame.ok());
        if (const auto* reply = std::get_if<kg::Json>(&outcome)) {
            KG_FUZZ_EXPECT(reply->is_object() && reply->contains("ok") && (*reply)["ok"].is_boolean());
            if ((*reply)["ok"] == false) KG_FUZZ_EXPECT((*reply)["error"].is_string() && !(*reply)["error"].get<std::string>().empty());
            if (refused) {
                KG_FUZZ_EXPECT((*reply)["ok"] == false && (*reply)["error"] == *refused);
                const std::optional<std::string> dialog_after = ui.dialog ? std::optional(ui.dialog->kind) : std::nullopt;
                KG_FUZZ_EXPECT(ui.injected_input.size() == queued && dialog_after == dialog && window.width() == width &&
                               window.height() == height);
            }
        }
        KG_FUZZ_EXPECT(ui.injected_input.size() <= kMaxQueuedInputBatches);
        KG_FUZZ_EXPECT(static_cast<double>(window.width()) * window.height() <= kg::toolkit::kMaxFrameArea);
    }

    // The window as the program shows it after the requests: the update
    // (fonts, theme, zoom) and the whole layout, painted. The interface's
    // fonts are put in first, as the program's first frames do; a request
    // that switched to Japanese has the frame make that interface's own,
    // which takes two frames more.
    window.resize(std::min(window.width(), kDrawnWidth), std::min(window.height(), kDrawnHeight), 1);
    install_ui_fonts(ui, window.ctx(), &ui_fonts);
    ui.fonts_installed = ui.fonts_ready = true;
    ui.fonts_non_japanese = ui_fonts_non_japanese;
    for (int i = 0; i < 3; ++i) {
        const bool ready = ui.fonts_ready && ui.fonts_non_japanese == (ui.ui_state.language != UiLanguage::Ja);
        const auto drawn = window.run_frame(
            {},
            [&](kg::toolkit::Context& ctx) {
                update_spreadsheet_ui(ui, ctx);
                show_spreadsheet_ui(ui, ctx);
            },
            ready);
        KG_FUZZ_EXPECT(drawn.ok());
        if (ready) break;
    }
    // Off and empty again for whatever the process runs next.
    record_untranslated(true);
    record_untranslated(false);
    return 0;
}
