#include "components/ui-desktop/grid/line_selection.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kg::sheet::ui {

RangeRef whole_lines(bool columns, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
    return columns ? RangeRef::whole_columns(lo, hi) : RangeRef::whole_rows(lo, hi);
}

RangeRef header_press_lines(const Selection& selection, bool columns, std::uint32_t line, bool shift) {
    const std::uint32_t anchor = columns ? selection.anchor.col : selection.anchor.row;
    return whole_lines(columns, shift ? anchor : line, line);
}

Json select_lines_args(const Selection& selection, const RangeRef& lines, bool add, CellRef active) {
    const std::string text = range_ref_to_a1(lines);
    std::vector<std::string> list;
    if (add) {
        for (const RangeRef& r : selection.ranges) list.push_back(range_ref_to_a1(r));
        const bool held = std::find(list.begin(), list.end(), text) != list.end();
        if (held && list.size() >= 2) std::erase(list, text);
        else if (!held) list.push_back(text);
        if (list.empty()) list.push_back(text);
    } else {
        list.push_back(text);
    }
    std::string range;
    for (const std::string& t : list) range += (range.empty() ? "" : ",") + t;
    Json args{{"range", range}};
    if (std::find(list.begin(), list.end(), text) != list.end()) args["active"] = cell_ref_to_a1(active);
    return args;
}

}  // namespace kg::sheet::ui
