// Small object-model steps shared by the chart drawing, the selection
// follower, the element actions and the automation calls. Steps that only
// look something up swallow failures and answer nothing; the others pass
// the ComError on for the caller to convert.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

ComResult<double> collection_count(IDispatch* collection);
ComResult<double> slide_id_of(IDispatch* slide);
// Item(i).Id as a 32-bit integer (truncated, saturating, NaN 0).
ComResult<std::int32_t> id_at_index(IDispatch* collection, std::int32_t i);
std::optional<ComPtr<IDispatch>> first_item(IDispatch* collection);
// The range itself when it holds exactly one shape.
std::optional<ComPtr<IDispatch>> single_shape_range(IDispatch* range);
// Item(i) when its Id is one of `ids`.
std::optional<ComPtr<IDispatch>> item_among_ids(IDispatch* collection, std::int32_t i,
                                                const std::vector<std::int64_t>& ids);
bool shape_has_id(IDispatch* shape, double id);
// The Ids of Item(1) … Item(Count).
ComResult<std::set<std::int32_t>> ids_of_collection(IDispatch* collection);

// A chart group's sizes in hundredths of a point (rounded), for telling
// whether the selected chart moved or changed.
struct ChartFrameRecord {
    std::vector<std::string> texts;
    std::int64_t group_id = 0;
    std::int64_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t item_count = 0;
    std::int64_t frame_width = 0, frame_height = 0;
    std::vector<std::string> group_list;  // read_cached_group_list of the group
    friend bool operator==(const ChartFrameRecord&, const ChartFrameRecord&) = default;
};

// The element ids whose texts the record keeps, for a chart id.
using TextTargets = std::function<std::vector<std::string>(const std::string& chart_ref)>;

// Nothing when any read fails or the group has no item named "frame".
std::optional<ChartFrameRecord> read_chart_frame_record(IDispatch* group, const TextTargets& targets = {});

}  // namespace kg::addin
