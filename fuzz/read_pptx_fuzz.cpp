// Presentation files from anyone: the .pptx reader over a package, then a
// presentation that reads is written and must read back with each slide's
// shapes and tags. Input: a zip archive as it stands ("PK..."), or, so that
// mutations reach the XML instead of breaking the archive's checksums, the
// package's parts as "name\ncontent" pieces separated by NUL bytes, zipped
// here.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"
#include "sim/ppt/pptx/pptx.h"

KG_FUZZ_TARGET(read_pptx) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto package = kg::fuzz::package_bytes(input);
    if (!package) return 0;  // names no archive may carry
    const std::string& bytes = *package;
    auto presentation = kg::sim::ppt::read_pptx(bytes);
    if (!presentation) {
        KG_FUZZ_EXPECT(!presentation.error().message.empty());
        return 0;
    }
    auto written = kg::sim::ppt::write_pptx(**presentation);
    KG_FUZZ_EXPECT(written.ok());
    auto reread = kg::sim::ppt::read_pptx(*written);
    KG_FUZZ_EXPECT(reread.ok());
    KG_FUZZ_EXPECT((*reread)->slides.size() == (*presentation)->slides.size());
    // Nothing lost on the way: each slide keeps its shapes and its tags.
    for (std::size_t i = 0; i < (*presentation)->slides.size(); ++i) {
        const kg::sim::ppt::Slide& slide = *(*presentation)->slides[i];
        const kg::sim::ppt::Slide& again = *(*reread)->slides[i];
        KG_FUZZ_EXPECT(again.shapes.size() == slide.shapes.size());
        KG_FUZZ_EXPECT(again.tags.entries == slide.tags.entries);
    }
    return 0;
}
