// A printer listing as the print program prints it (and as the recording
// stand-in reads it from its file): any text gives printers whose names hold
// no line break, with at most one default.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/print/print.h"

KG_FUZZ_TARGET(printer_listing) {
    const auto printers = kg::platform::parse_printer_list(std::string_view(reinterpret_cast<const char*>(data), size));
    int defaults = 0;
    for (const auto& p : printers) {
        KG_FUZZ_EXPECT(p.name.find('\n') == std::string::npos);
        defaults += p.is_default ? 1 : 0;
    }
    KG_FUZZ_EXPECT(defaults <= 1);
    return 0;
}
