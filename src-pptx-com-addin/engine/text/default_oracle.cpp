/*
 * Takes the `oracle` member out of the built-in fixture, or null when the fixture or member is
 * absent, and passes it to the general loader.
 */
#include "src-pptx-com-addin/engine/text/default_oracle.h"

#include "src-pptx-com-addin/engine/document/default_documents.h"

namespace kg::chart::text {

Json default_fixture_oracle() {
    Json fixture = default_fixture();
    if (!fixture.is_object()) return Json();
    const auto it = fixture.find("oracle");
    if (it == fixture.end()) return Json();
    return std::move(*it);
}

OracleMeasurements load_oracle_measurements() { return load_oracle_measurements(default_fixture_oracle()); }

}  // namespace kg::chart::text
