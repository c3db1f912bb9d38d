/*
 * Serves the embedded chart documents and the fixture from caches filled on first use. Callers
 * receive copies, so changing one never reaches the cache. A type document that is missing or does
 * not parse to an object gives nothing, whereas a fixture that does not parse ends the program.
 */
#include "src-pptx-com-addin/engine/document/default_documents.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "embedded/engine_data.h"

namespace kg::chart {

namespace {

// Each name is also part of its embedded document's path, and its position here is its slot in the
// parsed array.
constexpr std::array<std::string_view, 14> kTypeNames = {
    "barMekko", "bubble", "clusteredBar", "combo", "donut", "line", "mekko", "pie",
    "scatter", "stackedArea", "stackedArea100", "stackedBar", "stackedBar100", "waterfall",
};

// Removes only the top-level key; ids deeper down stay. A value that is no object, such as null,
// is left alone.
void drop_id(Json& value) {
    if (value.is_object()) value.erase("id");
}

}  // namespace

std::span<const std::string_view> default_document_type_names() { return kTypeNames; }

// The embedded documents are parsed once (each insert, each ribbon choice
// and each test asked for a fresh parse); callers get their own copy.
std::optional<ChartDocument> default_document_for_type(std::string_view type_name) {
    static const std::array<std::optional<ChartDocument>, kTypeNames.size()> parsed_documents = [] {
        std::array<std::optional<ChartDocument>, kTypeNames.size()> out;
        for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
            auto text = kg::embedded::engine_data("data/defaults/" + std::string(kTypeNames[i]) + ".json");
            // A skipped name keeps its empty slot, so asking for it later gives the same nothing
            // as an unknown name.
            if (!text) continue;
            auto parsed = parse_json(*text);
            if (!parsed || !parsed->is_object()) continue;
            drop_id(*parsed);
            out[i] = std::move(*parsed);
        }
        return out;
    }();
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == type_name) return parsed_documents[i];
    return std::nullopt;
}

Json default_fixture() {
    static const Json fixture = [] {
        auto text = kg::embedded::engine_data("data/default-fixture.json");
        auto parsed = parse_json(text.value_or(std::string_view{}));
        if (!parsed) {
            std::fputs("the default fixture is JSON\n", stderr);
            std::abort();
        }
        return std::move(*parsed);
    }();
    return fixture;
}

Json default_fixture_document() {
    // This is a private copy, so moving the document out of it leaves the cached fixture whole.
    Json fixture = default_fixture();
    Json document;
    if (fixture.is_object()) {
        if (auto it = fixture.find("document"); it != fixture.end()) document = std::move(*it);
    }
    drop_id(document);
    return document;
}

}  // namespace kg::chart
