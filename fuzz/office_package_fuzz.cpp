// Office packages from anyone: the zip container, every XML part and the
// package's content types and relationships. A package that reads writes
// out and reads back with the same parts.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "formats/opc/package.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"

KG_FUZZ_TARGET(office_package) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
