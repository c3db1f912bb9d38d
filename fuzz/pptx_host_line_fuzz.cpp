// The add-in's bytes as the data sheet's pipe reader takes them: split into
// bounded lines, each parsed and acted on, until a line that is not UTF-8 or
// a quit ends the reading. Every line the data sheet writes back is one
// whole line that the add-in's reader takes.
#include <string>
#include <unordered_set>
#include <vector>

#include "apps/korvagraph-data/pptx_host/host_link.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(pptx_host_line) {
    using namespace kg::data::pptx;
    std::vector<std::string> written;
    PipeWriter writer([&](std::string_view line) {
        written.emplace_back(line);
        return true;
    });
    HostShared shared;
    shared.cells_mirror.put(kg::Json(nullptr));
    shared.close_take_limit = std::chrono::milliseconds(0);  // no window takes it here
    LineSplitter splitter;
    bool quit = false;
    splitter.feed(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        // As the pipe's reader: a line that is not UTF-8 ends the reading
        // (the process ends), so no line after it is read.
        if (!quit) quit = line_ends_reading(line) || !handle_addin_line(shared, writer, line);
    });
    // Most inputs are many short lines answered with the same few errors: a
    // line is read back once, as reading it again gives the same answer.
    std::unordered_set<std::string_view> checked;
    for (const std::string& line : written) {
        if (!checked.insert(line).second) continue;
        KG_FUZZ_EXPECT(!line.empty() && line.back() == '\n' && line.find('\n') == line.size() - 1);
        KG_FUZZ_EXPECT(kg::sheet::link::parse_to_addin_message(std::string_view(line).substr(0, line.size() - 1)).ok());
    }
    return 0;
}
