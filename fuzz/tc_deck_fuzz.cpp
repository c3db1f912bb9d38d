// Presentations holding think-cell charts, from anyone: a chart read out of
// a saved deck (`read_tc_chart`: the zip, the slide list and relationships,
// the slide's shapes and their tags, the data object's compound file and
// its XML, the theme, the minor font and the frame's native chart part),
// then mapped onto a chart document. First byte: the slide (1 to 4);
// second: which tagged shape of it is selected. Rest: an archive as it
// stands, or the deck's parts as "name\ncontent" pieces between binary-part
// separators (the data object is binary), zipped here so that mutations
// reach the parts.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"
#include "src-pptx-com-addin/tc/deck_package.h"
#include "src-pptx-com-addin/tc/map_chart.h"

KG_FUZZ_TARGET(tc_deck) {
    using namespace kg::tc;
    if (size < 2) return 0;
    const std::uint64_t slide = 1 + data[0] % 4;
    const auto deck = kg::fuzz::package_bytes(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2),
                                              kg::fuzz::kBinaryPartSeparator);
    if (!deck) return 0;  // names no archive may carry
    // The selected shape: one of the slide's tagged shapes but the data
    // object, as a user selects one on the slide; a name no shape has where
    // none is tagged.
    std::string shape = "no such shape";
    if (auto package = open_deck_package(*deck)) {
        auto slides = list_slide_parts(*package);
        if (slides && slide <= slides->size()) {
            if (auto shapes = read_slide_shapes(*package, (*slides)[slide - 1])) {
                std::size_t tagged = 0;
                for (const auto& s : *shapes) tagged += s.tag && !s.ole ? 1 : 0;
                std::size_t pick = tagged == 0 ? 0 : data[1] % tagged;
                for (const auto& s : *shapes)
                    if (s.tag && !s.ole && pick-- == 0) {
                        shape = *s.tag;
                        break;
                    }
            }
        }
    }
    auto chart = read_tc_chart(*deck, slide, shape);
    if (!chart) {
        const std::string& code = chart.error().code;
        KG_FUZZ_EXPECT(code == "unreadable_deck" || code == "no_slide_data" || code == "damaged_slide_data" ||
                       code == "not_in_slide_data");
        KG_FUZZ_EXPECT(!chart.error().message.empty());
        return 0;
    }
    auto mapped = map_tc_chart(*chart, 300, 200);
    KG_FUZZ_EXPECT(mapped ? mapped->document.is_object()
                          : (mapped.error().code == "gantt" || mapped.error().code == "unsupported_chart") &&
                                !mapped.error().message.empty());
    return 0;
}
