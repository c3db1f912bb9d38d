// Extreme numbers anywhere in a valid document never reach the layout report
// as non-finite numbers (which the JSON text would print as null), and no
// axis grows an unbounded row of ticks. Every numeric field of every default
// document and of the hostile fixtures is set in turn to each extreme value.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/report/document_layout_json.h"

namespace kg::chart {
namespace {

// The extreme values: the ends of the double range, far beyond the
// document's finite range, a subnormal, zero, a negative, and integers past
// 2^53 and past 64 bits.
const std::vector<Json>& sweep_values() {
    static const std::vector<Json> values{Json(1e308),  Json(-1e308), Json(1e300),
                                          Json(-1e300), Json(1e-320), Json(0),
                                          Json(-1),     Json(std::uint64_t{18446744073709551615u}),
                                          Json(1e20)};
    return values;
}

// Every place a number sits: document paths as JSON pointers.
void numeric_pointers(const Json& node, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) numeric_pointers(it.value(), at / it.key(), out);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) numeric_pointers(node[i], at / i, out);
    } else if (node.is_number()) {
        out.push_back(at);
    }
}

// Whether a report holds a non-finite number; `path` gets its JSON pointer,
// built only on the way back from the number found.
bool find_non_finite(const Json& node, std::string& path) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (find_non_finite(it.value(), path)) {
                path.insert(0, "/" + it.key());
                return true;
            }
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            if (find_non_finite(node[i], path)) {
                path.insert(0, "/" + std::to_string(i));
                return true;
            }
        }
    } else if (node.is_number_float() && !std::isfinite(node.get<double>())) {
        return true;
    }
    return false;
}

// The first non-finite number of a report, as its JSON pointer; empty when
// there is none.
std::string first_non_finite(const Json& report) {
    std::string path;
    if (!find_non_finite(report, path)) return {};
    return path.empty() ? "/" : path;
}

std::size_t ticks_at(const Json& report, const char* pointer) {
    const Json::json_pointer p(pointer);
    return report.contains(p) && report[p].is_array() ? report[p].size() : 0;
}

// Lays the document out and checks the report; the failure names the field
// and value that caused it.
void expect_finite_layout(const Json& document, const std::string& what) {
    std::optional<ChartModel> model = build_chart_model(document);
    if (!model) return;  // a type without a value axis layout
    const Json report = document_layout_json(std::move(*model), std::nullopt);  // the model is not needed after
    const std::string bad = first_non_finite(report);
    EXPECT_TRUE(bad.empty()) << what << ": non-finite number at " << bad;
    const std::size_t most = static_cast<std::size_t>(kMaxTickIntervals) + 1;
    for (const char* axis : {"/valueAxis/ticks", "/secondaryValueAxis/ticks", "/plot/scatterAxis/ticks"})
        EXPECT_LE(ticks_at(report, axis), most) << what << ": " << axis;
}

void sweep(const Json& document, const std::string& name) {
    std::vector<Json::json_pointer> pointers;
    numeric_pointers(document, Json::json_pointer{}, pointers);
    ASSERT_FALSE(pointers.empty()) << name;
    expect_finite_layout(document, name);
    // One copy of the document: each field is set to each value and put back.
    Json changed = document;
    for (const Json::json_pointer& at : pointers) {
        Json& field = changed[at];
        const Json kept = field;
        for (const Json& value : sweep_values()) {
            field = value;
            expect_finite_layout(changed, name + " " + at.to_string() + " = " + value.dump());
            if (::testing::Test::HasFailure()) return;  // one report per document is enough
        }
        field = kept;
    }
}

// One test per default document, so that they run side by side. The list is
// written out (test parameters are made before the embedded documents are
// read); the test below keeps it equal to the engine's own.
constexpr std::string_view kSweptTypes[] = {"barMekko",  "bubble",      "clusteredBar",   "combo", "donut",
                                            "line",      "mekko",       "pie",            "scatter",
                                            "stackedArea", "stackedArea100", "stackedBar", "stackedBar100",
                                            "waterfall"};

TEST(FiniteLayoutOfDefaults, TheSweptTypesAreEveryDefaultDocument) {
    const auto names = default_document_type_names();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
              std::vector<std::string_view>(std::begin(kSweptTypes), std::end(kSweptTypes)));
}

class FiniteLayoutOfDefaultDocument : public ::testing::TestWithParam<std::string_view> {};

TEST_P(FiniteLayoutOfDefaultDocument, EveryNumericFieldAtEveryExtreme) {
    std::optional<ChartDocument> doc = default_document_for_type(GetParam());
    ASSERT_TRUE(doc);
    sweep(*doc, std::string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Types, FiniteLayoutOfDefaultDocument, ::testing::ValuesIn(kSweptTypes),
                         [](const auto& info) { return std::string(info.param); });

// The fixtures of the faults the sweep found, swept the same way.
TEST(FiniteLayoutOfFixtures, EveryNumericFieldAtEveryExtreme) {
    const std::filesystem::path folder = std::string(KG_TEST_DATA_DIR) + "/hostile";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto doc = parse_chart_document(text.str());
        ASSERT_TRUE(doc) << file;
        sweep(*doc, file.filename().string());
    }
}

}  // namespace
}  // namespace kg::chart
