/*
 * Two separate checks of a chart document's data, one on the form of its grid and one on its size.
 * Both only read the document and return the first problem they meet; an empty result means it
 * passes. The size check counts annotations first, then categories, series and value cells, and
 * lets a missing or malformed grid through, which the form check reports instead. Neither calls
 * the other, so a caller that wants both kinds of error needs both calls.
 */
#include "src-pptx-com-addin/engine/document/data_size.h"

#include <string>

#include "src-pptx-com-addin/engine/document/checked_write.h"

namespace kg::chart {

namespace {

Error too_large(std::size_t count, const char* what, std::size_t bound) {
    return Error{"data_too_large", "seriesData holds " + std::to_string(count) + " " + what +
                                       "; a chart takes at most " + std::to_string(bound)};
}

// Each kind of annotation a chart may hold, under `annotations`, with the
// words its refusal names it by.
struct AnnotationKind {
    const char* key;
    const char* name;
};
constexpr AnnotationKind kAnnotationKinds[] = {
    {"levelLines", "level lines"},         {"cagrs", "CAGR arrows"},
    {"differenceArrows", "difference arrows"}, {"levelArrows", "level arrows"},
    {"shadedRegions", "shaded regions"},
};

// The entries the readers take: the object members (or array elements) that
// are objects; a list's settings such as `fontFamily` are no entry.
std::size_t annotation_entries(const Json& entries) {
    // A scalar or null counts as no entries, so the loop only meets containers. Over an object it
    // visits the member values: one holding a text setting and two objects counts 2.
    if (!entries.is_object() && !entries.is_array()) return 0;
    std::size_t count = 0;
    for (const Json& entry : entries)
        if (entry.is_object()) ++count;
    return count;
}

// Stops at the first kind, in table order, that is over its bound, so a document with too many of
// two kinds gets one message.
Result<void> check_annotation_count(const Json& document) {
    auto annotations = document.find("annotations");
    if (annotations == document.end() || !annotations->is_object()) return {};
    for (const AnnotationKind& kind : kAnnotationKinds) {
        auto entries = annotations->find(kind.key);
        if (entries == annotations->end()) continue;
        const std::size_t count = annotation_entries(*entries);
        if (count > kMaxChartAnnotationsPerKind)
            return Error{"data_too_large", std::string("annotations.") + kind.key + " holds " +
                                               std::to_string(count) + " " + kind.name +
                                               "; a chart takes at most " +
                                               std::to_string(kMaxChartAnnotationsPerKind)};
    }
    return {};
}

}  // namespace

Result<void> check_chart_data_form(const Json& document) {
    if (!document.is_object()) return {};
    auto data = document.find("seriesData");
    if (data == document.end()) return Error{"invalid_data", "the document has no seriesData (its data grid)"};
    // Worded as a checked write words a value of the wrong kind.
    if (!data->is_array())
        return Error{"invalid_data", "seriesData takes an array of rows (the first the header), not " +
                                         std::string(document_kind_name(*data))};
    // The emptiness test has to come first, as an empty array has no element 0; such a grid
    // passes. Rows after the header are not looked at.
    if (!data->empty() && !(*data)[0].is_array())
        return Error{"invalid_data", "seriesData's first row (the header) takes an array, not " +
                                         std::string(document_kind_name((*data)[0]))};
    return {};
}

Result<void> check_chart_data_size(const Json& document) {
    if (!document.is_object()) return {};
    if (Result<void> annotations = check_annotation_count(document); !annotations.ok()) return annotations;
    auto data = document.find("seriesData");
    if (data == document.end() || !data->is_array() || data->empty()) return {};
    const Json& header = (*data)[0];
    // A header of 5 cells gives 4 categories. The emptiness test keeps the unsigned size() - 1
    // from wrapping round to a huge count.
    const std::size_t categories = header.is_array() && !header.empty() ? header.size() - 1 : 0;
    if (categories > kMaxChartCategories) return too_large(categories, "categories", kMaxChartCategories);
    // The grid is known to be non-empty here, so this cannot wrap; a header alone gives 0 series.
    const std::size_t series = data->size() - 1;
    if (series > kMaxChartSeries) return too_large(series, "series", kMaxChartSeries);
    std::size_t cells = 0;  // value cells: every cell of a series row after its name
    for (std::size_t r = 1; r < data->size(); ++r) {
        const Json& row = (*data)[r];
        // Each row counts by its own length, not the header's: rows of 4 and 3 cells add 3 + 2 =
        // 5.
        if (row.is_array() && !row.empty()) cells += row.size() - 1;
    }
    const auto type = document.find("chartType");
    // With 1,000 rows of 4 value cells, a scatter chart just reaches its bound of 4,000, while
    // another type is refused above 2,000.
    const bool points = type != document.end() && (*type == "scatter" || *type == "bubble");
    const std::size_t bound = points ? kMaxChartPointCells : kMaxChartDataCells;
    if (cells > bound) return too_large(cells, "value cells", bound);
    return {};
}

}  // namespace kg::chart
