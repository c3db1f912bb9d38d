// Compound files from anyone: reading the two streams of an encrypted
// workbook, or the XML stream of another add-in's data object, either
// succeeds with streams no larger than the file allows or fails with a
// message; the sniffing test never fails.
#include <string_view>

#include "formats/cfb/compound_file.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(compound_file) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)kg::formats::cfb::is_encrypted_compound_file(bytes);
    if (auto file = kg::formats::cfb::CompoundFile::open(bytes)) {
        const std::string_view path[] = {"think-cellXML"};
        auto stream = file->read_stream(path);
        KG_FUZZ_EXPECT(stream ? !stream->has_value() || (*stream)->size() <= size : !stream.error().text.empty());
    } else {
        KG_FUZZ_EXPECT(!file.error().text.empty());
    }
    auto streams = kg::formats::cfb::read_compound_file(bytes);
    if (!streams) {
        KG_FUZZ_EXPECT(!streams.error().text.empty());
        return 0;
    }
    KG_FUZZ_EXPECT(streams->encryption_info.size() <= size && streams->encrypted_package.size() <= size);
    return 0;
}
