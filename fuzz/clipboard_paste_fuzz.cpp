// Pasting outside clipboard content: the input is the plain text, a NUL and
// the HTML flavour. The HTML table is read (rows within their cell bound,
// texts with their white space joined), number formats are recovered for
// the numbers it carries, and edit.paste enters both into a workbook.
#include <string_view>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/model/display/clipboard_html.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(clipboard_paste) {
    using namespace kg::sheet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view text = input.substr(0, nul);
    const std::string_view html = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    const PastedHtmlTable table = parse_html_clipboard_table(html);
    for (const auto& row : table) {
        KG_FUZZ_EXPECT(row.size() <= kMaxPastedHtmlRowCells);
        for (const ClipboardHtmlCell& cell : row) {
            KG_FUZZ_EXPECT(cell.text.empty() || (cell.text.front() != ' ' && cell.text.back() != ' '));
            if (cell.number) number_format_from_display_text(cell.text, *cell.number, DateSystem::D1900);
        }
    }
    html_attribute_value(html, "colspan");

    Engine engine(all_commands());
    engine.new_untitled_workbook();
    const CmdResult r = execute_command(engine, "edit.paste", kg::Json{{"text", std::string(text)}, {"html", std::string(html)}});
    KG_FUZZ_EXPECT(r.ok() || !r.error().text().empty());
    return 0;
}
