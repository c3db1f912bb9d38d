// Shared by the menu and action tests: a default chart document with the
// drawing the engine builds for it (measured with the committed oracle).
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "base/json.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"

namespace kg::addin::testing {

struct Drawn {
    Json document;
    chart::ChartDrawing drawing;
};

// A default chart, with a merge patch put in first when one is given.
inline Drawn drawn_default(std::string_view type, const Json& patch = Json()) {
    static const chart::text::OracleMeasurements oracle = chart::text::load_oracle_measurements();
    Json doc = *chart::default_document_for_type(type);
    if (!patch.is_null()) doc.merge_patch(patch);
    auto drawing = chart::build_chart_without_measurer(doc, oracle);
    EXPECT_TRUE(drawing.ok()) << type;
    return {std::move(doc), drawing.ok() ? std::move(drawing.value()) : chart::ChartDrawing{}};
}

}  // namespace kg::addin::testing
