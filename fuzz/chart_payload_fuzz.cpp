// The chart payload of an Office.js chart picture (the KORVAGRAPHPAYLOAD
// tag's text): base64 in either alphabet, a format mark, perhaps a zlib
// stream, then a chart document. Every text decodes to an object or to a
// "damaged_payload" error, within its bounds.
//
// Input: the tag's text.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/src/automation/chart_payload.h"

KG_FUZZ_TARGET(chart_payload) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto bytes = kg::addin::decode_payload_base64(text);
    if (bytes) KG_FUZZ_EXPECT(bytes->size() <= kg::addin::kMaxPayloadBytes);
    auto document = kg::addin::decode_chart_payload(text);
    if (document) {
        KG_FUZZ_EXPECT(document->is_object());
    } else {
        KG_FUZZ_EXPECT(document.error().code == "damaged_payload");
        KG_FUZZ_EXPECT(!document.error().message.empty());
    }
    return 0;
}
