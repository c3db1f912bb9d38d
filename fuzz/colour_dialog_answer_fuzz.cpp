// What a colour dialog prints, as another program gives it: any text gives
// "#RRGGBB" in upper-case hex or none.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/colour_dialog/colour_dialog.h"

KG_FUZZ_TARGET(colour_dialog_answer) {
    const auto colour = kg::platform::colour_dialog_answer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (colour) {
        KG_FUZZ_EXPECT(colour->size() == 7 && colour->front() == '#');
        for (char c : colour->substr(1)) KG_FUZZ_EXPECT((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    }
    return 0;
}
