// The table of layout space requests: every feature that needs room beside
// the plot is one named row with a predicate (does the row take part in this
// chart) and a request (which claims it adds). The runner goes through the
// 22 rows in order and collects one claims map.
//
//   rows     what                                 request
//   0-9      total labels                         totals_requests.h
//   10-12    CAGR and difference arrows, vertical arrow_space_requests.h (estimates)
//   13       arrows beside horizontal bars        arrow_space_requests.h (estimates)
//   14       level lines                          adds nothing (the level-line edges take the room)
//   15       pie series labels (pie and donut)    pie_label_request.h
//   16       vertical category edge labels        category_edge_paddings.h
//   17       horizontal category labels           label_space_requests.h
//   18       continuous axis edge labels          edge_label_request.h
//   19       data labels or arrows on a           no request: listed as unserved when it applies
//            horizontal line chart
//   20, 21   labels above the axis line,          label_space_requests.h
//            value axis top label
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

struct ChartContext;

using SpaceRequestPredicate = bool (*)(const ChartContext&);
using SpaceRequestFunction = void (*)(const SpaceRequestInput&, ClaimsMap&);

struct LayoutSpaceRequest {
    std::string_view name;           // shown only in the unserved list
    SpaceRequestPredicate applies;   // no side effects
    SpaceRequestFunction request;    // nullptr: the row has no request
};

inline constexpr std::size_t kLayoutSpaceRequestCount = 22;

// The rows in run order.
std::span<const LayoutSpaceRequest> layout_space_requests();

// Runs every row in order: rows whose name contains "arrow" are skipped when
// include_arrows is false; the predicate is evaluated for every other row
// (also for rows without a request); rows that apply and have a request add
// their claims.
ClaimsMap apply_layout_space_requests(const SpaceRequestInput& input, bool include_arrows);

// The same over any table (tests use small tables).
ClaimsMap apply_space_request_table(std::span<const LayoutSpaceRequest> table, const SpaceRequestInput& input,
                                    bool include_arrows);

// The rows that take part in a run for this chart (not skipped, predicate
// true), by row number; the runner takes these rows in this order.
std::vector<std::size_t> applying_space_request_rows(const ChartContext& context, bool include_arrows);
// The same over any table.
std::vector<std::size_t> applying_space_request_rows(std::span<const LayoutSpaceRequest> table,
                                                     const ChartContext& context, bool include_arrows);

// Names of the rows without a request whose predicate holds, sorted.
std::vector<std::string> unserved_space_requests(const ChartContext& context);

}  // namespace kg::chart
