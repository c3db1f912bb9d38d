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
// It ends when its input ends, a write fails, or quit arrives.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/pipe/pipe.h"

namespace {

using kg::Json;

constexpr std::size_t kSimSheetMaxLine = 16u << 20;

struct SimSheet {
    std::unique_ptr<kg::platform::pipe::PipeEnd> out;
    std::string log_path;
    Json plan = Json::object();
    bool visible = false;
    bool edits_sent = false;
    std::string showing;
    Json cells = Json::array();
    std::uint64_t seq = 0;
};

bool sim_send(SimSheet& s, Json fields, const std::string& type) {
    fields["v"] = 4;
    fields["type"] = type;
    return bool(s.out->write_all(kg::dump_compact(fields) + "\n"));
}

void sim_log(const SimSheet& s, const std::string& line) {
    if (s.log_path.empty()) return;
    std::ofstream log(s.log_path, std::ios::app | std::ios::binary);
    log << line << "\n";
}

std::string sim_text(const Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The user's edits of the plan, each with the next seq, then the close.
bool sim_play_user(SimSheet& s) {
    if (s.edits_sent) return true;
    s.edits_sent = true;
    if (auto edits = s.plan.find("edits"); edits != s.plan.end() && edits->is_array())
        for (const Json& e : *edits) {
            if (!e.is_object()) continue;
            Json fields{{"chartRef", s.showing}, {"seq", ++s.seq}};
            fields["seriesData"] = e.value("seriesData", Json(nullptr));
            if (fields["seriesData"].is_array()) s.cells = fields["seriesData"];
            fields["sheet"] = e.value("sheet", Json(nullptr));
            if (e.contains("transposed") && e["transposed"].is_boolean()) fields["transposed"] = e["transposed"];
            if (!sim_send(s, fields, "changed")) return false;
        }
    if (s.plan.value("open_source", false) && !sim_send(s, Json{{"chartRef", s.showing}}, "openSource")) return false;
    if (s.plan.value("close_after_edits", false)) {
        s.visible = false;
        if (!sim_send(s, Json{{"chartRef", s.showing}, {"why", "user"}}, "closed")) return false;
    }
    return true;
}

// One line of the add-in; false ends the program.
bool sim_handle(SimSheet& s, const std::string& line, const std::string& mode) {
    sim_log(s, line);
    auto parsed = kg::parse_json(line, kg::JsonLimits{kSimSheetMaxLine, 64});
    if (mode == "mute") return true;
    if (!parsed || !parsed->is_object() || !(*parsed)["type"].is_string())
        return sim_send(s, Json{{"message", "not a message"}}, "error");
    const Json& m = *parsed;
    const std::string type = m["type"].get<std::string>();
    if (type == "quit") return false;
    if (type == "open" || type == "switch") {
        if (mode == "exit_on_open") return false;
        if (type == "switch" && !s.visible) {
            const std::string ref = sim_text(m, "chartRef");
            return sim_send(s, Json{{"chartRef", ref}, {"why", "switch-after-close"}}, "closed") &&
                   sim_send(s, Json{{"message", "window: switch to " + ref + " after the window closed; ignored"}}, "error");
        }
        s.visible = true;
        s.showing = sim_text(m, "chartRef");
        s.seq = 0;
        s.cells = Json::array();
        if (auto doc = m.find("document"); doc != m.end() && doc->is_object())
            if (auto data = doc->find("seriesData"); data != doc->end() && data->is_array()) s.cells = *data;
        return sim_send(s, Json{{"chartRef", s.showing}, {"ms", 1.5}}, "opened") && sim_play_user(s);
    }
    if (type == "close") {
        s.visible = false;
        return sim_send(s, Json{{"chartRef", s.showing.empty() ? Json(nullptr) : Json(s.showing)}, {"why", "close"}},
                        "closed");
    }
    if (type == "query") {
        Json fields{{"id", m.value("id", Json(0))}, {"visible", s.visible}, {"cells", s.cells}, {"notice", nullptr}};
        fields["chartRef"] = s.showing.empty() ? Json(nullptr) : Json(s.showing);
        return sim_send(s, fields, "state");
    }
    return true;  // owner, failed, follow: noted in the log only
}

}  // namespace

int main(int argc, char** argv) {
    std::string base;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--pptx-host") base = argv[i + 1];
    if (base.empty()) return 2;
    SimSheet s;
    if (const char* log = std::getenv("KG_SIM_DATA_SHEET_LOG")) s.log_path = log;
    if (const char* plan = std::getenv("KG_SIM_DATA_SHEET_PLAN")) {
        std::ifstream in(plan, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (auto parsed = kg::parse_json(text.str(), kg::JsonLimits{1u << 20, 64}); parsed && parsed->is_object())
            s.plan = std::move(*parsed);
    }
    const std::string mode = s.plan.value("mode", std::string("answer"));
    auto in = kg::platform::pipe::open_pipe_client(base + "-to-helper", true);
    auto out = kg::platform::pipe::open_pipe_client(base + "-to-addin", false);
    if (!in || !out) return 3;
    s.out = std::move(*out);
    if (mode != "mute" && !sim_send(s, Json{{"pid", std::uint32_t(::getpid())}, {"hwnd", 0x7000 + ::getpid()}}, "ready"))
        return 0;
    std::string line;
    std::vector<char> block(8192);
    for (;;) {
        auto got = (*in)->read(block.data(), block.size());
        if (!got || *got == 0) return 0;
        for (std::size_t i = 0; i < *got; ++i) {
            if (block[i] != '\n') {
                if (line.size() < kSimSheetMaxLine) line.push_back(block[i]);
                continue;
            }
            if (!sim_handle(s, line, mode)) return 0;
            line.clear();
        }
    }
}
