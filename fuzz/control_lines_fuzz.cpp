// A control-channel connection's bytes as a local client sends them: the
// transport frames, trims, checks for HTTP, parses and checks the secret of
// every line. Every line it writes back is one JSON object; nothing reaches
// a window (the request queue is gone, so a request that passes every check
// ends the connection without a reply).
#include <memory>
#include <string>

#include "base/json.h"
#include "components/ui-desktop/control/control_transport.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(control_lines) {
    using namespace kg::sheet::ui;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    std::string output;
    ControlStreamIo io;
    io.read = [&](char* into, std::size_t n) -> kg::Result<std::size_t> {
        const std::size_t k = std::min<std::size_t>({n, input.size() - at, 7});  // short reads
        input.copy(into, k, at);
        at += k;
        return k;
    };
    io.write = [&](std::string_view bytes) {
        output.append(bytes);
        return true;
    };
    std::weak_ptr<ControlRequestQueue> gone;
    // Small bounds, so that mutations reach them: a first line read to 64
    // bytes before its secret, 4 KiB held across connections.
    ControlConnectionOptions options;
    options.secret = "fuzz-secret";
    options.line_limit = 512;
    options.reply_wait_seconds = 0.01;
    options.first_line_limit = 64;
    options.budget = std::make_shared<ControlPendingBudget>();
    options.budget->limit = 4096;
    control_connection(io, gone, kg::toolkit::RepaintHandle(), options);
    KG_FUZZ_EXPECT(options.budget->held.load() == 0);
    KG_FUZZ_EXPECT(at <= input.size());
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t lf = output.find('\n', start);
        KG_FUZZ_EXPECT(lf != std::string::npos);
        auto reply = kg::parse_json(std::string_view(output).substr(start, lf - start));
        KG_FUZZ_EXPECT(reply.ok() && reply->is_object() && (*reply)["ok"] == false);
        start = lf + 1;
    }
    return 0;
}
