// The handles of a chart's arrow annotations (difference arrows, CAGR
// arrows, level arrows): snapping an arrow end to another data point,
// snapping a level-arrow anchor to a data point or a level-line position,
// choosing a label or vertical-line position among fixed stops, moving a
// connector or a CAGR end by a bounded pixel offset, moving both CAGR ends
// together, the readouts while dragging and the writes of a finished drag.
// Positions are pixels the overlay reads off the laid-out annotations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/handles/handle_write.h"

namespace kg::addin::handles {

// ---- arrow ends ------------------------------------------------------------

struct ArrowEndpoint {
    std::uint64_t category = 0;
    std::optional<std::uint64_t> series = std::nullopt;
    friend bool operator==(const ArrowEndpoint&, const ArrowEndpoint&) = default;
};

struct EndpointCandidate {
    std::optional<std::uint64_t> series = std::nullopt;
    std::uint64_t category = 0;
    double x = 0, y = 0;
};

struct ArrowEndDrag {
    std::array<ArrowEndpoint, 2> start, current;  // the start end, the end end
    std::string id;
    std::vector<EndpointCandidate> candidates;
    bool is_difference = false;  // else a CAGR arrow
    std::uint8_t end = 0;        // 0 the start end, 1 the end end
    bool use_y = false;          // candidates are compared by y
};

ArrowEndDrag new_arrow_end_drag(bool is_difference, std::string id, std::uint8_t end,
                                const std::array<ArrowEndpoint, 2>& endpoints,
                                std::vector<EndpointCandidate> candidates, bool use_y);
bool arrow_end_move(ArrowEndDrag& drag, double x, double y);
HandleWrites arrow_end_writes(const ArrowEndDrag& drag);

// ---- level-arrow anchors ---------------------------------------------------

struct DataPointAnchor {
    double column = 0, series = 0;
    friend bool operator==(const DataPointAnchor&, const DataPointAnchor&) = default;
};
struct LevelLineAnchor {
    std::string line_id;
    double position = 0;
    friend bool operator==(const LevelLineAnchor&, const LevelLineAnchor&) = default;
};
using LevelAnchor = std::variant<DataPointAnchor, LevelLineAnchor>;

struct AnchorCandidate {
    LevelAnchor anchor;
    double x = 0, y = 0;
};

struct LevelAnchorDrag {
    std::string id;
    std::vector<AnchorCandidate> candidates;
    std::array<LevelAnchor, 2> start, current;
    std::uint8_t end = 0;
};

// The candidates equal to the other end's anchor are left out.
LevelAnchorDrag new_level_anchor_drag(std::string id, std::uint8_t end, const std::array<LevelAnchor, 2>& anchors,
                                      std::vector<AnchorCandidate> candidates);
bool level_anchor_move(LevelAnchorDrag& drag, double x, double y);
HandleWrites level_arrow_writes(const LevelAnchorDrag& drag);

// ---- stops -----------------------------------------------------------------

enum class StopKind : std::uint8_t { Before = 0, Beyond = 1, Ordinary = 2 };
struct Stop {
    double position = 0;  // pixels along the drag
    StopKind kind = StopKind::Ordinary;
};

struct StopHandle {
    std::optional<std::size_t> start = std::nullopt, current = std::nullopt;
    std::string path;
    std::vector<Stop> stops;
    bool moved = false;
};

// Seven even stops from the first to the last position.
StopHandle make_difference_label_handle(const std::string& id, double first, double last,
                                        std::optional<std::size_t> start);
StopHandle make_level_arrow_handle(const std::string& id, std::vector<Stop> stops, std::optional<std::size_t> start);
std::optional<std::size_t> nearest_stop_index(const std::vector<Stop>& stops, double coordinate);
bool stop_handle_move(StopHandle& handle, double coordinate);
HandleWrites stop_index_writes(const StopHandle& handle);

// ---- offsets ---------------------------------------------------------------

struct OffsetHandle {
    std::string path;
    double base = 0, lower = 0, upper = 0;
    double start = 0, current = 0;  // offsets
    double grab = 0;                // the pointer coordinate at the press
    bool moved = false;
    bool is_cagr = false;
};

// The two ends a difference connector joins (pixels) and the side they lie on.
struct ConnectorEnds {
    double base = 0, a = 0, b = 0;
    bool flag = false;
};

OffsetHandle make_difference_connector_handle(const std::string& id, const ConnectorEnds& ends, bool side,
                                              double limit, double start_offset, double grab);
OffsetHandle make_cagr_handle(const std::string& id, bool end, double base, bool has_limit, double limit,
                              double start_offset, double grab);
// The upper bound first, then the lower (which wins); true when the offset changed.
bool offset_handle_move(OffsetHandle& handle, double coordinate);
HandleWrites offset_handle_writes(const OffsetHandle& handle);
// "Offset +12 px" for a CAGR end; none for a connector.
std::optional<std::string> offset_readout(const OffsetHandle& handle);

struct CagrBothDrag {
    std::string id;
    double base_start = 0, base_end = 0;
    double offset_start = 0, offset_end = 0;
    double delta = 0;
    double lower = 0, upper_start = 0, upper_end = 0;
    double grab = 0;
    bool moved = false;
};

CagrBothDrag make_cagr_both_handle(const std::string& id, double base_start, double base_end, bool has_limit,
                                   double limit, double offset_start, double offset_end, double grab);
bool cagr_both_move(CagrBothDrag& drag, double coordinate);
HandleWrites cagr_offset_writes(const CagrBothDrag& drag);
std::string moved_readout(const CagrBothDrag& drag);  // "Moved -3 px"

}  // namespace kg::addin::handles
