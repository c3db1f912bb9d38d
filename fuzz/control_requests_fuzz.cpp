// A control-channel request as the window's frame carries it out: its method
// (those that act on the window alone: synthetic input, the window's size,
// its settings, dialogs, the cell editor) and its params, on a fresh window.
// Every reply is a JSON object with a boolean "ok", a refusal carries its
// error text, a request whose params its method does not take is refused
// with that error and changes nothing, and no request asks for a frame the
// painter cannot hold or queues input past the bound.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/control/control_requests.h"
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

}  // namespace

KG_FUZZ_TARGET(control_requests) {
    using namespace kg::sheet::ui;
    auto request = kg::parse_json(std::string_view(reinterpret_cast<const char*>(data), size), kg::JsonLimits{1 << 16, 64});
    if (!request || !request->is_object()) return 0;
    const auto method_at = request->find("method");
    if (method_at == request->end() || !method_at->is_string()) return 0;
    const std::string method = method_at->get<std::string>();
    if (std::find(std::begin(kWindowMethods), std::end(kWindowMethods), method) == std::end(kWindowMethods)) return 0;
    // A dialog that reads the disk (the file chooser) or the machine is left out.
    const auto params_at = request->find("params");
    const kg::Json params = params_at == request->end() ? kg::Json::object() : *params_at;
    if (method == "ui.dialog") {
        const auto name = params.is_object() ? params.find("name") : params.end();
        if (params.is_object() && name != params.end() && name->is_string() &&
            (*name == "fileChooser" || *name == "open" || *name == "saveAs"))
            return 0;
    }

    static const std::shared_ptr<kg::toolkit::FontSet> fonts = *kg::toolkit::FontSet::create(kg::toolkit::installed_font_families());
    kg::sheet::Engine engine(kg::sheet::all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    kg::platform::TestClock clock;
    kg::toolkit::HeadlessWindow window(fonts, clock, {1440, 900, 1, kg::toolkit::Color::rgb(0xFFFFFF), false});
    const std::optional<std::string> refused = refused_control_params(method, params);
    ControlOutcome outcome;
    const auto frame = window.run_frame({}, [&](kg::toolkit::Context& ctx) { outcome = control_request(ui, ctx, method, params); }, false);
    KG_FUZZ_EXPECT(frame.ok());
    if (const auto* reply = std::get_if<kg::Json>(&outcome)) {
        KG_FUZZ_EXPECT(reply->is_object() && reply->contains("ok") && (*reply)["ok"].is_boolean());
        if ((*reply)["ok"] == false) KG_FUZZ_EXPECT((*reply)["error"].is_string() && !(*reply)["error"].get<std::string>().empty());
        if (refused) {
            KG_FUZZ_EXPECT((*reply)["ok"] == false && (*reply)["error"] == *refused);
            KG_FUZZ_EXPECT(ui.injected_input.empty() && !ui.dialog && window.width() == 1440 && window.height() == 900);
        }
    }
    KG_FUZZ_EXPECT(ui.injected_input.size() <= kMaxQueuedInputBatches);
    KG_FUZZ_EXPECT(static_cast<double>(window.width()) * window.height() <= kg::toolkit::kMaxFrameArea);
    return 0;
}
