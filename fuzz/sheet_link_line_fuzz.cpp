// Lines of the sheet-link protocol as either side reads them (the data
// sheet's lines reach the add-in from another process), and the data-sheet
// window's place file. A line that reads is written again and must read
// back as the same kind of message with the same line.
#include <string>

#include "components/sheet-link/link_protocol.h"
#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/sheet-link/window_place.h"

KG_FUZZ_TARGET(sheet_link_line) {
    using namespace kg::sheet::link;
    using kg::addin::sheet::window_place_from_text;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto m = parse_to_addin_message(text); m.ok()) {
        const std::string line = build_to_addin_message(*m);
        KG_FUZZ_EXPECT(!line.empty() && line.back() == '\n' && line.find('\n') == line.size() - 1);
        auto back = parse_to_addin_message(line.substr(0, line.size() - 1));
        KG_FUZZ_EXPECT(back.ok() && back->index() == m->index() && build_to_addin_message(*back) == line);
    }
    if (auto m = parse_to_helper_message(text); m.ok()) {
        const std::string line = build_to_helper_message(*m);
        auto back = parse_to_helper_message(line.substr(0, line.size() - 1));
        KG_FUZZ_EXPECT(back.ok() && back->index() == m->index() && build_to_helper_message(*back) == line);
    }
    if (auto place = window_place_from_text(text)) KG_FUZZ_EXPECT((*place)[2] >= 320 && (*place)[3] >= 240);
    return 0;
}
