// The report of drawing a chart into shapes, returned by insertion and by
// every redraw in place, and its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"

namespace kg::addin {

struct InsertPhases {
    double prepare_ms = 0, first_shape_ms = 0, add_calls_ms = 0, group_ms = 0, tags_ms = 0, select_ms = 0,
           finish_ms = 0, lookup_ms = 0;
    std::uint64_t com_calls = 0;
};

struct NativeDrawReport {
    std::string chart_ref;
    std::int64_t slide_id = 0, slide_index = 0, shape_id = 0;
    std::uint64_t shapes = 0, doc_bytes = 0;
    std::uint64_t writes = 0, created = 0, deleted = 0, duplicated = 0, checked = 0, drifted = 0;
    bool regrouped = false;
    double read_ms = 0, update_ms = 0, add_ms = 0, create_ms = 0, ungroup_ms = 0, check_ms = 0;
    double layout_ms = 0, draw_ms = 0;
    std::optional<InsertPhases> phases;
    std::vector<std::string> notes;

    // The shape writer's counts and timings.
    void take_shape_work(const RenderReport& r);
};

Json native_draw_report_json(const NativeDrawReport& report);

}  // namespace kg::addin
