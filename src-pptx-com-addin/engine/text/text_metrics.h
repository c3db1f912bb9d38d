// The text measuring of one chart build. Widths come, in this order, from
//   1. the recorded measurements of the reference layout (when given),
//   2. the host's text measurer (when given and when it answers),
//   3. the built-in estimate, which always answers.
// All widths are in canvas pixels; the host works in points.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::chart {
struct ChartContext;
}

namespace kg::chart::text {

// Host widths come back in points at a rendering scale of 1.009765625:
// pixels = w / 1.009765625 / 0.75.
inline constexpr double kHostWidthScale = 1.009765625;

// Wrapped lines of texts already worked out, kept for one layout or build:
// the label fitting wraps the same category labels in every padding pass and
// again for the drawing, at widths that change a little from pass to pass.
// An entry is found by the text, the size, the family, the line limit and the
// measuring sources it was made with, and holds the range of widths
// [least, beyond) over which the wrapping makes the same choices (every width
// it measured against the line width either fits every width of the range or
// none): any width in that range gives the same lines. Safe to share between
// threads.
class WrappedLinesMemo {
public:
    struct Key {
        std::string_view text;
        double size_px = 0;
        std::string_view family;
        std::size_t limit = 0;
        const void* oracle = nullptr;
        const void* measurer = nullptr;
    };
    // The lines kept for `key` at `width`, if a kept range holds the width.
    std::optional<std::vector<std::string>> find(const Key& key, double width) const;
    // Keeps lines that hold for every width w with least <= w < beyond.
    void store(const Key& key, double least, double beyond, const std::vector<std::string>& lines);

    // The widest line of each text of a list wrapped at its own width, as a
    // caller measured them: the category paddings of one padding pass ask
    // again with the same labels and widths as the pass before. The last
    // list kept is found when the texts, the widths (to the bit), the size,
    // the family, the line limit and the measuring sources are the same.
    struct ListKey {
        std::span<const std::string> texts;
        std::span<const double> widths;
        double size_px = 0;
        std::string_view family;
        std::size_t limit = 0;
        const void* oracle = nullptr;
        const void* measurer = nullptr;
    };
    std::optional<std::vector<double>> find_widest(const ListKey& key) const;
    void store_widest(const ListKey& key, const std::vector<double>& widest);

private:
    struct Entry {
        double least = 0, beyond = 0;
        std::vector<std::string> lines;
    };
    // Ranges kept per text; a text wrapped at more widths than this keeps
    // its first ranges only.
    static constexpr std::size_t kMaxRangesPerText = 16;
    static std::string flat(const Key& key);
    static void flat_into(const Key& key, std::string& out);
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::vector<Entry>> lines_;
    struct WidestList {
        std::vector<std::string> texts;
        std::vector<double> widths;
        double size_px = 0;
        std::string family;
        std::size_t limit = 0;
        const void* oracle = nullptr;
        const void* measurer = nullptr;
        std::vector<double> widest;
    };
    std::optional<WidestList> widest_;
};

// The measuring context of one build or layout. It owns none of what it
// refers to and must not outlive it.
struct TextMetrics {
    const ChartContext* context = nullptr;  // the chart being laid out
    const OracleLookup* oracle = nullptr;   // absent: no recorded widths
    TextMeasurer* measurer = nullptr;       // absent: the host is never asked
    // Shared by the copies of this context; absent: nothing is kept.
    std::shared_ptr<WrappedLinesMemo> wrapped_lines = nullptr;

    // The width chain above.
    double measure_width(std::string_view text, double size_px, std::string_view family) const;
};

// Where a width came from; for tools and diagnostics.
enum class WidthSource { Oracle, Host, Estimate };

struct MeasuredWidth {
    double width = 0;
    WidthSource source = WidthSource::Estimate;
};

// measure_width, telling which step answered.
MeasuredWidth measure_width_with_source(const TextMetrics& metrics, std::string_view text, double size_px,
                                        std::string_view family);

// The host step: asks the measurer at size_px x 0.75 points with both flags 0,
// after clone_font_spec; none when the host fails.
std::optional<double> measure_text_with_host(TextMeasurer& measurer, std::string_view text, double size_px,
                                             std::string_view family);

// A copy of `spec` whose family becomes "Arial" when it is empty, starts with
// "+", is "theme" in any letter case, or is a family the host does not have.
FontSpec clone_font_spec(const FontSpec& spec, TextMeasurer& measurer);

// True for a theme font reference: "+..." or "theme" in any letter case; the
// empty family is not one.
bool is_theme_font_name(std::string_view family);

// A width callback bound to one text style: measures a text alone.
using WidthCallback = std::function<double(std::string_view)>;

// measure_width at a fixed size and family over `metrics`, which must outlive
// the callback.
WidthCallback text_width_callback(const TextMetrics& metrics, double size_px, std::string family);

}  // namespace kg::chart::text
