// The groups of a sheet's row or column outline, derived from the levels of
// the line records: a group of level L is a maximal run of consecutive lines
// whose level is at least L; its summary line is the line after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct OutlineGroup {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint8_t level = 1;   // 1 to 7
    bool all_hidden = false;  // every line of the run is hidden
    friend bool operator==(const OutlineGroup&, const OutlineGroup&) = default;
};

// Inner groups come before the groups that hold them (a run is listed when
// it closes). Levels above 7 count as 7; level-0 lines and gaps break runs.
std::vector<OutlineGroup> outline_groups(const LineMap& lines);

// The deepest level over the records (above 7 counts 7); 0 for none. It
// sizes the outline gutter.
std::uint8_t max_outline_level(const LineMap& lines);

// An axis's outline as the grid's gutter shows it: its deepest level and its
// groups in outline_groups order, each collapsed when all its lines are
// hidden or its summary line (the one after it, or its own last line at the
// sheet's end) carries the collapsed mark. Worked out once per version of a
// sheet (it walks every line record) and shared by the frames showing it.
struct OutlineSummary {
    struct Group {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::uint8_t level = 1;
        bool collapsed = false;
        friend bool operator==(const Group&, const Group&) = default;
    };
    std::uint8_t level = 0;  // 0: no outline
    std::vector<Group> groups;
    // The positions in `groups` of the groups that reach into the lines
    // `first` to `last`: those holding one of them or having its summary
    // line (the one after the group) among them, in `groups` order. Costs
    // what it finds: a window over one part of a sheet of many groups
    // visits the few it shows.
    std::vector<std::size_t> groups_touching(std::uint32_t first, std::uint32_t last) const;
    // The groups of each level by their first line (at one level groups
    // never overlap, so also by their last): built with `groups`.
    std::array<std::vector<std::size_t>, 8> by_level;
};
std::shared_ptr<const OutlineSummary> outline_summary(const LineMap& lines);

}  // namespace kg::sheet
