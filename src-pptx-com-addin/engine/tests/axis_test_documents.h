// Small chart documents for the value axis tests.
#pragma once

#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart::test {

// A document of `chart_type` with one category per header cell and the given
// series rows (each row starts with its name); `extra` is merged over it.
inline Json chart_doc(const std::string& chart_type, Json rows, Json extra = Json::object()) {
    Json header = Json::array({""});
    std::size_t n = 0;
    for (const Json& row : rows) n = std::max<std::size_t>(n, row.size() - 1);
    for (std::size_t i = 0; i < n; ++i) header.push_back("C" + std::to_string(i));
    Json data = Json::array({header});
    for (const Json& row : rows) data.push_back(row);
    Json doc{{"chartType", chart_type},
             {"canvas", {{"width", 600}, {"height", 450}}},
             {"seriesData", data},
             {"axes",
              {{"left", {{"id", "primaryRange"}, {"labels", {{"fontSize", 12}}}}},
               {"bottom", {{"id", "domain"}}}}}};
    doc.merge_patch(extra);
    return doc;
}

inline ChartModel model_of(const Json& doc) {
    auto model = build_chart_model(doc);
    if (!model) throw std::runtime_error("test document has no chart model: " + doc.dump());
    return std::move(*model);
}

}  // namespace kg::chart::test
