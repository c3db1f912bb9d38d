// Presentation files from anyone: the .pptx reader over a package, then a
// presentation that reads is written and must read back. Input: a zip
// archive as it stands ("PK..."), or, so that mutations reach the XML
// instead of breaking the archive's checksums, the package's parts as
// "name\ncontent" pieces separated by NUL bytes, zipped here.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "formats/opc/zip.h"
#include "sim/ppt/pptx/pptx.h"

namespace {

std::vector<kg::formats::opc::ZipEntry> pptx_fuzz_parts(std::string_view text) {
    std::vector<kg::formats::opc::ZipEntry> parts;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        std::string_view piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t newline = piece.find('\n');
        if (newline == std::string_view::npos) continue;
        parts.push_back({std::string(piece.substr(0, newline)), std::string(piece.substr(newline + 1))});
    }
    return parts;
}

}  // namespace

KG_FUZZ_TARGET(read_pptx) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    if (input.starts_with("PK")) {
        bytes = std::string(input);
    } else {
        auto zipped = kg::formats::opc::write_zip(pptx_fuzz_parts(input));
        if (!zipped) return 0;  // names no archive may carry
        bytes = std::move(*zipped);
    }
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
    return 0;
}
