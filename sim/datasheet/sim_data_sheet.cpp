// The simulated data-sheet program: the other end of the sheet-link pipes
// as the add-in starts korvagraph-data ("--pptx-host BASE --owner HWND
// --renderer NAME"). It says it is ready, answers open, switch, close,
// query and quit as the data sheet does, and plays what a test's plan asks
// of the user (KG_SIM_DATA_SHEET_PLAN, a JSON file):
//   {"mode": "answer" | "mute" | "exit_on_open",
//    "edits": [{"seriesData": ..., "sheet": ..., "transposed": ...}, ...],
//    "close_after_edits": true, "open_source": true}
// "mute" reads everything and never writes a line; "exit_on_open" ends the
// program when the first open arrives (the add-in sees its pipe break).
// The edits are sent once, after the first chart it shows. Every line it
// receives is appended to KG_SIM_DATA_SHEET_LOG when that names a file.
// Without the variables it takes "<path>.plan.json" as its plan and appends
// to "<path>.log", each when that file exists, <path> being what it was
// started by: a test process starts it through a link of each test's own
// and so never writes its environment while its threads run.
// It ends when its input ends, a write fails, or quit arrives. Every line
// it reads and writes goes through the link's own codec, so it speaks the
// protocol exactly as the add-in reads it.
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/sheet-link/link_protocol.h"
#include "platform/pipe/pipe.h"

namespace {

using kg::Json;
namespace link = kg::sheet::link;

template <class... F>
struct SimOverloads : F... {
    using F::operator()...;
};
template <class... F>
SimOverloads(F...) -> SimOverloads<F...>;

struct SimSheet {
    std::unique_ptr<kg::platform::pipe::PipeEnd> out;
    std::string log_path;
    Json plan = Json::object();
    bool visible = false;
    bool edits_sent = false;
    std::string showing;
    Json cells = Json::array();
    std::int64_t seq = 0;
};

bool sim_send(SimSheet& s, const link::HelperMessage& message) {
    return bool(s.out->write_all(link::build_to_addin_message(message)));
}

void sim_log(const SimSheet& s, const std::string& line) {
    if (s.log_path.empty()) return;
    std::ofstream log(s.log_path, std::ios::app | std::ios::binary);
    log << line << "\n";
}

std::optional<std::string> sim_showing(const SimSheet& s) {
    return s.showing.empty() ? std::nullopt : std::optional<std::string>(s.showing);
}

// The user's edits of the plan, each with the next seq, then the close.
bool sim_play_user(SimSheet& s) {
    if (s.edits_sent) return true;
    s.edits_sent = true;
    if (auto edits = s.plan.find("edits"); edits != s.plan.end() && edits->is_array())
        for (const Json& e : *edits) {
            if (!e.is_object()) continue;
            link::ChangedMessage changed{s.showing, ++s.seq, e.value("seriesData", Json(nullptr)),
                                         e.value("sheet", Json(nullptr)), std::nullopt};
            if (changed.series_data.is_array()) s.cells = changed.series_data;
            if (auto t = e.find("transposed"); t != e.end() && t->is_boolean()) changed.transposed = t->get<bool>();
            if (!sim_send(s, changed)) return false;
        }
    if (s.plan.value("open_source", false) && !sim_send(s, link::OpenSourceMessage{s.showing})) return false;
    if (s.plan.value("close_after_edits", false)) {
        s.visible = false;
        if (!sim_send(s, link::ClosedMessage{s.showing, "user"})) return false;
    }
    return true;
}

// A chart to show: open, or switch while the window is open.
bool sim_show(SimSheet& s, const std::string& chart_ref, const Json& document) {
    s.visible = true;
    s.showing = chart_ref;
    s.seq = 0;
    s.cells = Json::array();
    if (document.is_object())
        if (auto data = document.find("seriesData"); data != document.end() && data->is_array()) s.cells = *data;
    return sim_send(s, link::OpenedMessage{s.showing, 1.5}) && sim_play_user(s);
}

// One line of the add-in; false ends the program.
bool sim_handle(SimSheet& s, const std::string& line, const std::string& mode) {
    sim_log(s, line);
    if (mode == "mute") return true;
    auto message = link::parse_to_helper_message(line);
    if (!message) return sim_send(s, link::ErrorMessage{message.error()});
    return std::visit(
        SimOverloads{
            [&](const link::QuitMessage&) { return false; },
            [&](const link::OpenMessage& m) { return mode != "exit_on_open" && sim_show(s, m.chart_ref, m.document); },
            [&](const link::SwitchMessage& m) {
                if (mode == "exit_on_open") return false;
                if (s.visible) return sim_show(s, m.chart_ref, m.document);
                return sim_send(s, link::ClosedMessage{m.chart_ref, "switch-after-close"}) &&
                       sim_send(s, link::ErrorMessage{"window: switch to " + m.chart_ref +
                                                      " after the window closed; ignored"});
            },
            [&](const link::CloseMessage&) {
                s.visible = false;
                return sim_send(s, link::ClosedMessage{sim_showing(s), "close"});
            },
            [&](const link::QueryMessage& m) {
                return sim_send(s, link::StateMessage{m.id, sim_showing(s), s.visible, s.cells, std::nullopt});
            },
            // owner, failed, follow: noted in the log only
            [&](const auto&) { return true; },
        },
        *message);
}

}  // namespace

int main(int argc, char** argv) {
    std::string base;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--pptx-host") base = argv[i + 1];
    if (base.empty()) return 2;
    SimSheet s;
    const std::string started_by = argv[0];
    const auto beside = [&](const char* suffix) {
        std::string path = started_by + suffix;
        return std::ifstream(path).good() ? path : std::string();
    };
    const char* log = std::getenv("KG_SIM_DATA_SHEET_LOG");
    s.log_path = log ? log : beside(".log");
    const char* plan_variable = std::getenv("KG_SIM_DATA_SHEET_PLAN");
    if (const std::string plan = plan_variable ? plan_variable : beside(".plan.json"); !plan.empty()) {
        std::ifstream in(plan, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (auto parsed = kg::parse_json(text.str(), kg::JsonLimits{1u << 20, 64}); parsed && parsed->is_object())
            s.plan = std::move(*parsed);
    }
    const std::string mode = s.plan.value("mode", std::string("answer"));
    auto in = kg::platform::pipe::open_pipe_client(link::to_helper_pipe_name(base), true);
    auto out = kg::platform::pipe::open_pipe_client(link::to_addin_pipe_name(base), false);
    if (!in || !out) return 3;
    s.out = std::move(*out);
    if (mode != "mute" && !sim_send(s, link::ReadyMessage{std::uint32_t(::getpid()), 0x7000 + ::getpid()})) return 0;
    std::string line;
    std::vector<char> block(8192);
    for (;;) {
        auto got = (*in)->read(block.data(), block.size());
        if (!got || *got == 0) return 0;
        for (std::size_t i = 0; i < *got; ++i) {
            if (block[i] != '\n') {
                if (line.size() < link::kMaxLinkLineBytes) line.push_back(block[i]);
                continue;
            }
            if (!sim_handle(s, line, mode)) return 0;
            line.clear();
        }
    }
}
