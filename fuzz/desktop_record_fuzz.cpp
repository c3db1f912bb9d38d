// A window record of the desktop folder, written by another process of the
// user: read with its bound; a record that reads is written and reads back
// the same record.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/window/desktop_record.h"

KG_FUZZ_TARGET(desktop_record) {
    using namespace kg::platform::window;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto record = parse_desktop_record(text)) {
        KG_FUZZ_EXPECT(record->hwnd != 0 && record->process_id != 0);
        const std::string again = desktop_record_text(*record);
        KG_FUZZ_EXPECT(again.size() <= kDesktopRecordMaxBytes);
        KG_FUZZ_EXPECT(parse_desktop_record(again) == record);
    }
    return 0;
}
