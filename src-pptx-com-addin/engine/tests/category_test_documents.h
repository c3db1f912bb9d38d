// Small chart documents for the category, bar and label fitting tests.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart::test {

// A document of `chart_type` whose header holds `labels` and whose series
// rows are given (each row starts with its name); `extra` is merged over it.
// Rows are a vector so that {{"A", 1}, {"B", 2}} stays two rows rather than
// reading as an object.
inline Json category_doc(const std::string& chart_type, Json labels, const std::vector<Json>& rows,
                         Json extra = Json::object()) {
    Json header = Json::array({""});
    for (const Json& label : labels) header.push_back(label);
    Json data = Json::array({header});
    for (const Json& row : rows) data.push_back(row);
    Json doc{{"chartType", chart_type},
             {"canvas", {{"width", 1000}, {"height", 600}}},
             {"seriesData", data},
             {"axes",
              {{"left", {{"id", "primaryRange"}, {"labels", {{"fontSize", 12}}}}},
               {"bottom", {{"id", "domain"}, {"labels", {{"fontSize", 12}}}}}}}};
    doc.merge_patch(extra);
    return doc;
}

// Category labels C0, C1, ... for `n` categories.
inline Json numbered_labels(std::size_t n) {
    Json labels = Json::array();
    for (std::size_t i = 0; i < n; ++i) labels.push_back("C" + std::to_string(i));
    return labels;
}

inline ChartContext context_of(const Json& doc) {
    auto model = build_chart_model(doc);
    if (!model) throw std::runtime_error("test document has no chart model: " + doc.dump());
    return ChartContext{std::move(*model), {}};
}

}  // namespace kg::chart::test
