// A conditional format as a chart document carries it to the data sheet
// (the exchange form): what reads goes out again in the same form.
#include "apps/korvagraph-data/pptx_host/cond_format_link.h"
#include "base/json.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(pptx_host_cond_format) {
    using namespace kg::data::pptx;
    auto value = kg::parse_json(std::string_view(reinterpret_cast<const char*>(data), size), kg::JsonLimits{1u << 20, 64});
    if (!value) return 0;
    auto format = cond_format_from_link_json(*value);
    if (!format) return 0;
    KG_FUZZ_EXPECT(cond_format_to_link_json(*format).has_value());
    return 0;
}
