// Compound files from anyone: reading the two streams of an encrypted
// workbook either succeeds with streams no larger than the file allows or
// fails with a message; the sniffing test never fails.
#include <string_view>

#include "formats/cfb/compound_file.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(compound_file) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)kg::formats::cfb::is_encrypted_compound_file(bytes);
    auto streams = kg::formats::cfb::read_compound_file(bytes);
    if (!streams) {
        KG_FUZZ_EXPECT(!streams.error().text.empty());
        return 0;
    }
    KG_FUZZ_EXPECT(streams->encryption_info.size() <= size && streams->encrypted_package.size() <= size);
    return 0;
}
