// Recorded measurements of the reference layout ("the oracle"). Wherever a
// text, its font family and its size match a recorded one, the recorded width
// is used, so those widths equal the reference renderer's exactly.
//
// Reading the oracle never fails: entries without a text `api` are dropped,
// wrong kinds read as absent, an unresolvable font leaves family and size
// absent (and keeps the entry out of the lookup).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json.h"

namespace kg::chart::text {

// A JSON number of any kind as a double; the exact texts "NaN", "Infinity"
// and "-Infinity" as those values; none for anything else.
std::optional<double> read_json_number(const Json& value);

// One measurement object of the oracle whose `api` is a text.
struct RecordedMeasurement {
    std::optional<double> font_size;   // px, from the resolved font
    std::optional<double> max_width;   // only when finite
    std::optional<double> width;
    std::optional<double> height;
    std::string api;                   // "pretext.layoutWithLines", "measureText", "getBBox", ...
    std::string text;
    std::optional<std::string> subject;
    std::optional<std::string> font_family;  // present exactly when the font resolves
    std::uint64_t line_count = 0;      // lines of a "pretext.layoutWithLines" result
    bool fit = false;
    // A "getBBox" of a rendered label box: the result's `y` (finite only) and
    // the renderer that measured it, `measuredBy` less its
    // ".measureRenderedLabelBox" ending; the owner only together with `y`.
    std::optional<double> y;
    std::optional<std::string> owner;

    friend bool operator==(const RecordedMeasurement&, const RecordedMeasurement&) = default;
};

// Text (exact bytes), family lowered for ASCII letters, and the pixel size x
// 100 rounded half away from zero (15.996 px and 16 px share 1600).
struct MeasurementKey {
    std::string text;
    std::string family;
    std::int64_t size_key = 0;

    friend bool operator==(const MeasurementKey&, const MeasurementKey&) = default;
};

struct MeasurementKeyHash {
    std::size_t operator()(const MeasurementKey& key) const;
};

MeasurementKey make_measurement_key(std::string_view text, std::string_view family, double size_px);

struct MeasuredSize {
    double width = 0;
    double height = 0;  // 0 when the measurement recorded none

    friend bool operator==(const MeasuredSize&, const MeasuredSize&) = default;
};

using OracleLookup = std::unordered_map<MeasurementKey, MeasuredSize, MeasurementKeyHash>;

struct OracleMeasurements {
    std::vector<RecordedMeasurement> measurements;  // in the oracle's order
    Json final_layout;                              // oracle.final.layout, or null
    OracleLookup lookup;

    // The recorded final layout when it is an object, else null.
    const Json* reference_layout() const { return final_layout.is_object() ? &final_layout : nullptr; }
};

// Every measurement object with a text `api`, in order.
std::vector<RecordedMeasurement> parse_oracle_measurements(const Json& oracle);

// The measurements that can answer a width question. Priority by api:
// "pretext.layoutWithLines" 0 (single-line, no finite width limit only),
// "measureText" 1, "getBBox" 2; on a shared key the better priority wins and
// the first stored wins a tie.
OracleLookup index_oracle_measurements(const std::vector<RecordedMeasurement>& measurements);

// Parses, indexes and copies the final layout of an oracle object.
OracleMeasurements load_oracle_measurements(const Json& oracle);

// The recorded (width, height) of a text at a size in a family, in pixels.
std::optional<MeasuredSize> oracle_width(const OracleLookup& lookup, std::string_view text,
                                         std::string_view family, double size_px);

}  // namespace kg::chart::text
