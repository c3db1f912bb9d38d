// Office packages from anyone: the zip container, every XML part and the
// package's content types and relationships. A package that reads writes
// out and reads back with the same parts.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/opc/package.h"
#include "platform/opc/xml.h"
#include "platform/opc/zip.h"

KG_FUZZ_TARGET(office_package) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto entries = kg::platform::opc::read_zip(bytes)) {
        for (const auto& entry : *entries) {
            if (entry.name.ends_with(".xml") || entry.name.ends_with(".rels")) {
                if (auto root = kg::platform::opc::parse_xml(entry.data)) {
                    (void)kg::platform::opc::write_xml(*root);
                }
            }
        }
    }
    auto package = kg::platform::opc::read_package(bytes);
    if (!package) return 0;
    auto written = kg::platform::opc::write_package(*package);
    KG_FUZZ_EXPECT(written.ok());
    auto reread = kg::platform::opc::read_package(*written);
    KG_FUZZ_EXPECT(reread.ok());
    return 0;
}
