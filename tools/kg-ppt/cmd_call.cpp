// kg-ppt call: the simulated application with the add-in loaded as the
// host loads it, one operation of the add-in's automation object called
// through its Call with a JSON request, the reply printed, and the deck
// saved when the operation changed it.
#include "platform/com/unknown.h"
#include "sim/ppt/addin_host.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "tools/cli/cli.h"
#include "tools/kg-ppt/addin_home.h"
#include "tools/kg-ppt/deck_file.h"

namespace kg::cli {
namespace {

int cmd_call(Args args) {
    std::string deck_path, method, request, out_path;
    bool has_request = false;
    StartSignIn sign_in_start = StartSignIn::signed_in;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            out_path = args[++i];
        } else if (args[i] == "--signed-out") {
            sign_in_start = StartSignIn::signed_out;
        } else if (deck_path.empty()) {
            deck_path = args[i];
        } else if (method.empty()) {
            method = args[i];
        } else if (!has_request) {
            request = args[i];
            has_request = true;
        } else {
            return usage_error("call: unexpected argument '" + args[i] + "'");
        }
    }
    if (deck_path.empty() || method.empty()) return usage_error("call needs DECK.pptx METHOD [REQUEST_JSON]");
    if (out_path.empty()) out_path = deck_path;
    if (auto allowed = check_output(out_path, OutputKind::binary); !allowed) return fail(allowed.error());

    platform::TestClock clock;
    auto deck = open_deck(deck_path, clock);
    if (!deck) return fail(deck.error());
    auto home = prepare_home(sign_in_start);
    if (!home) return fail(home.error());
    platform::window::set_message_clock(&clock);
    const Json before = deck_json(*deck);

    auto host = sim::ppt::AddinHost::load(deck->app, KG_ADDIN_LIBRARY, addin::CLSID_PptAddin);
    if (!host) return fail(host.error());
    std::vector<std::string> call_args{method};
    if (has_request) call_args.push_back(request);
    auto reply = (*host)->call_automation("Call", call_args);
    (*host)->disconnect();
    host->reset();
    platform::window::kill_thread_timers();
    platform::window::set_message_clock(nullptr);
    if (!reply) return fail(reply.error());

    // An undo replaces the presentation's objects: save the live one.
    if (!deck->app->presentations.empty()) deck->presentation = deck->app->presentations.front();
    // Standard output always gets the deck: it is the output asked for.
    if (deck_json(*deck) != before || is_standard_output(out_path)) {
        if (auto saved = save_deck(*deck->presentation, out_path); !saved) return fail(saved.error());
    }
    if (const int rc = print_json(*reply, report_stream(out_path)); rc != 0) return rc;
    return reply->value("ok", false) == true ? 0 : 1;
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("call", "DECK.pptx METHOD [REQUEST_JSON] [--out FILE] [--signed-out]",
                "load the deck with the add-in, call one operation of its automation object (through Call) with a "
                "JSON request, print the reply and save the deck when the operation changed it",
                kg::cli::cmd_call)
