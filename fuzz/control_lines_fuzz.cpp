// A control-channel connection's bytes as a local client sends them, served
// by a window: the transport frames, trims, checks for HTTP, parses and
// checks the secret of every line, and what passes is carried out by the
// window's frame (`drain_control_requests`, then `control_request`) on a
// fresh workbook, its reply written back with the request's id.
//
// The first byte chooses how the rest is sent. With its low three bits
// clear (one input in eight) the bytes go as they stand, so the secret
// check itself is met; otherwise every line that starts with "{" gets the
// secret put in as its first member, so that mutations reach the handlers.
// Bit 3 reads the bytes 7 at a time.
//
// Requests that reach the disk or another program (opening, saving,
// exporting, printing, a screenshot, a file chooser; anything naming a
// path or a file) are answered by the target itself without being carried
// out, as are synthetic input methods, which need the window's painted
// frames (`control_requests` drives those).
//
// A run fails on a reply line that is not one JSON object with a boolean
// "ok", a refusal without its error, a request left unanswered (the time-out
// reply), a handler's reply to bytes that never showed the secret, or bytes
// left counted as held when the connection ends.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/json.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/control/control_requests.h"
#include "components/ui-desktop/control/control_transport.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "fuzz/fuzz_target.h"
#include "toolkit/fonts/font_set.h"

namespace {

constexpr std::string_view kSecret = "fuzz-secret";
constexpr std::string_view kPassedOverText = "passed over by the fuzz target";

// Every line that starts with "{" with the secret as its first member.
std::string with_secret(std::string_view input) {
    const std::string member = "\"secret\":\"" + std::string(kSecret) + "\"";
    std::string out;
    out.reserve(input.size() + input.size() / 8 + member.size() + 1);
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t lf = std::min(input.find('\n', at), input.size());
        const std::string_view line = input.substr(at, lf - at);
        if (line.starts_with('{')) {
            const std::size_t next = line.find_first_not_of(" \t\r", 1);
            out += '{';
            out += member;
            if (next != std::string_view::npos && line[next] != '}') out += ',';
            out.append(line.substr(1));
        } else {
            out.append(line);
        }
        if (lf < input.size()) out += '\n';
        at = lf + 1;
    }
    return out;
}

bool mentions(std::string_view text, std::string_view word) {
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(static_cast<unsigned char>(a)) == b; }) != text.end();
}

// Whether the target answers the request itself: it would reach the disk,
// the printer or the window's painted frames.
bool passed_over(const kg::sheet::ui::ControlRequest& request) {
    const std::string_view method = request.method;
    if (kg::sheet::ui::is_input_method(method) || method == "ui.screenshot" || method.starts_with("app.open") ||
        method.starts_with("app.save") || method.starts_with("file."))
        return true;
    const std::string params = kg::dump_compact(request.params);
    for (const std::string_view word : {"path", "file", "print", "open", "save", "export", "import", "picture"})
        if (mentions(method, word) || mentions(params, word)) return true;
    return false;
}

}  // namespace

KG_FUZZ_TARGET(control_lines) {
    using namespace kg::sheet::ui;
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool raw = (mode & 7) == 0;
    const std::string input = raw ? std::string(bytes) : with_secret(bytes);
    const bool short_reads = (mode & 8) != 0;

    // Turning the record on forgets what it kept; then off, as a window starts.
    record_untranslated(true);
    record_untranslated(false);
    static const std::shared_ptr<kg::toolkit::FontSet> fonts =
        *kg::toolkit::FontSet::create(kg::toolkit::installed_font_families());
    kg::sheet::Engine engine(kg::sheet::all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    kg::toolkit::Context ctx(fonts);
    const std::shared_ptr<ControlChannelState> channel = install_control_channel(ui, std::make_shared<ControlRequestQueue>());
    // The connection's queue: the target takes from it what it answers itself.
    const auto sent = std::make_shared<ControlRequestQueue>();
    const kg::toolkit::RepaintHandle repaint = ctx.repaint_handle();

    std::size_t at = 0;
    std::string output;
    ControlStreamIo io;
    io.read = [&](char* into, std::size_t n) -> kg::Result<std::size_t> {
        const std::size_t k = std::min({n, input.size() - at, short_reads ? std::size_t{7} : n});
        input.copy(into, k, at);
        at += k;
        return k;
    };
    io.write = [&](std::string_view reply) {
        output.append(reply);
        return true;
    };
    // Small bounds, so that mutations reach them: a first line read to 64
    // bytes before its secret, 4 KiB lines, 10 KiB held across connections
    // (a read takes 8 KiB at a time, so a line past 2 KiB meets that bound).
    ControlConnectionOptions options;
    options.secret = std::string(kSecret);
    options.line_limit = 4096;
    options.first_line_limit = 64;
    options.budget = std::make_shared<ControlPendingBudget>();
    options.budget->limit = 10 * 1024;
    // Long enough that a request the frame never answers shows as a time-out
    // of the fuzzer, never as this reply.
    options.reply_wait_seconds = 60;

    std::atomic<bool> finished{false};
    std::thread connection([&] {
        control_connection(io, sent, repaint, options);
        finished = true;
        repaint.request_repaint();
    });
    // The window's frames: each takes a batch of synthetic input, as the
    // window's input hook does, then carries out the requests waiting.
    for (;;) {
        while (auto request = sent->try_pop()) {
            if (passed_over(*request)) {
                (void)request->reply.send(kg::Json{{"error", kPassedOverText}, {"ok", false}});
                continue;
            }
            channel->queue->push(std::move(*request));
        }
        std::vector<kg::toolkit::Event> events;
        pop_event_batch_into(ui, events);
        ui.drain_control_requests(ui, ctx);
        if (finished && sent->empty()) break;
        (void)repaint.wait_for(1.0);
        (void)repaint.take();
    }
    connection.join();

    KG_FUZZ_EXPECT(options.budget->held.load() == 0);
    KG_FUZZ_EXPECT(at <= input.size());
    KG_FUZZ_EXPECT(channel->held.empty() && channel->queue->empty());
    const bool secret_shown = input.find(kSecret) != std::string::npos;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t lf = output.find('\n', start);
        KG_FUZZ_EXPECT(lf != std::string::npos);
        auto reply = kg::parse_json(std::string_view(output).substr(start, lf - start));
        KG_FUZZ_EXPECT(reply.ok() && reply->is_object() && reply->contains("ok") && (*reply)["ok"].is_boolean());
        if ((*reply)["ok"] == false) {
            const auto error = reply->find("error");
            KG_FUZZ_EXPECT(error != reply->end() && error->is_string() && !error->get_ref<const std::string&>().empty());
            KG_FUZZ_EXPECT(*error != kg::sheet::ui::kControlTimeoutText);
        }
        // A reply with an id comes from a handler: only after the secret.
        if (reply->contains("id")) KG_FUZZ_EXPECT(secret_shown);
        start = lf + 1;
    }
    // Off and empty again for whatever the process runs next.
    record_untranslated(true);
    record_untranslated(false);
    return 0;
}
