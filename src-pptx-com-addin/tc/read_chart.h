// Reading one think-cell chart out of a saved presentation's bytes: the
// slide's think-cell data object (a compound file holding the XML stream
// "think-cellXML"), the element owning the selected shape, its model, and
// the slide's theme colours, minor font and tagged shape texts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/tc/chart_models.h"
#include "src-pptx-com-addin/tc/chart_part.h"
#include "src-pptx-com-addin/tc/sequence_model.h"
#include "src-pptx-com-addin/tc/deck_parts.h"

namespace kg::tc {

// code: "unreadable_deck", "no_slide_data", "damaged_slide_data",
// "not_in_slide_data", "gantt", "unsupported_chart"; message for the user.
using TcError = kg::Error;

inline constexpr std::string_view kDataObjectProgId = "TCLayout.ActiveDocument.1";

struct TcChart {
    std::optional<SequenceChartModel> sequence;
    std::optional<PieChartModel> pie;
    std::optional<ScatterChartModel> scatter;
    std::string class_name;
    std::vector<std::string> shape_names;
    std::vector<std::string> attached_classes;
    std::optional<std::string> chart_shape_name;
    // The native chart part of the chart's own frame, when it has one that reads.
    std::optional<ChartPart> chart_part;
    std::optional<std::string> minor_font;
    DeckTheme theme;
    std::map<std::string, std::string> shape_texts;
    std::uint64_t version = 0;
};

// `slide_number` counts from 1; `shape_name` is the selected shape's
// THINKCELLSHAPEDONOTDELETE tag. The bytes are only borrowed.
Result<TcChart, TcError> read_tc_chart(std::string_view deck, std::uint64_t slide_number, std::string_view shape_name);

}  // namespace kg::tc
