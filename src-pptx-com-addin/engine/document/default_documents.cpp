#include "src-pptx-com-addin/engine/document/default_documents.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "embedded/engine_data.h"

namespace kg::chart {

namespace {

constexpr std::array<std::string_view, 14> kTypeNames = {
    "barMekko", "bubble", "clusteredBar", "combo", "donut", "line", "mekko", "pie",
    "scatter", "stackedArea", "stackedArea100", "stackedBar", "stackedBar100", "waterfall",
};

void drop_id(Json& value) {
    if (value.is_object()) value.erase("id");
}

}  // namespace

std::span<const std::string_view> default_document_type_names() { return kTypeNames; }

std::optional<ChartDocument> default_document_for_type(std::string_view type_name) {
    bool known = false;
    for (std::string_view name : kTypeNames) known = known || name == type_name;
    if (!known) return std::nullopt;
    auto text = kg::embedded::engine_data("data/defaults/" + std::string(type_name) + ".json");
    if (!text) return std::nullopt;
    auto parsed = parse_json(*text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    drop_id(*parsed);
    return std::move(*parsed);
}

Json default_fixture() {
    auto text = kg::embedded::engine_data("data/default-fixture.json");
    auto parsed = parse_json(text.value_or(std::string_view{}));
    if (!parsed) {
        std::fputs("the default fixture is JSON\n", stderr);
        std::abort();
    }
    return std::move(*parsed);
}

Json default_fixture_document() {
    Json fixture = default_fixture();
    Json document;
    if (fixture.is_object()) {
        if (auto it = fixture.find("document"); it != fixture.end()) document = std::move(*it);
    }
    drop_id(document);
    return document;
}

}  // namespace kg::chart
