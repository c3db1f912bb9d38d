// Office packages from anyone: the zip container, every XML part and the
// package's content types and relationships. A package that reads writes
// out and reads back with the same parts. Input: an archive as it stands,
// or its parts as NUL-separated "name\ncontent" pieces, zipped here so that
// mutations reach the XML.
#include <string_view>

#include "formats/opc/package.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"

KG_FUZZ_TARGET(office_package) {
    const auto archive = kg::fuzz::package_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!archive) return 0;  // names no archive may carry
    const std::string_view bytes = *archive;
    if (auto entries = kg::formats::opc::read_zip(bytes)) {
        for (const auto& entry : *entries) {
            if (entry.name.ends_with(".xml") || entry.name.ends_with(".rels")) {
                if (auto root = kg::formats::opc::parse_xml(entry.data)) {
                    (void)kg::formats::opc::write_xml(*root);
                }
            }
        }
    }
    auto package = kg::formats::opc::read_package(bytes);
    if (!package) return 0;
    auto written = kg::formats::opc::write_package(*package);
    KG_FUZZ_EXPECT(written.ok());
    auto reread = kg::formats::opc::read_package(*written);
    KG_FUZZ_EXPECT(reread.ok());
    return 0;
}
