// The add-in's settings file pptx-com-addin.json as the module toolbar reads
// it at every show: any text gives a layout style, and the list style only
// for a text that names it.
#include <string>

#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_placement.h"

KG_FUZZ_TARGET(addin_settings) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!kg::addin::toolbar::toolbar_layout_text_is_card(text, kg::addin::kAddinSettingsLimits))
        KG_FUZZ_EXPECT(text.find("toolbar_layout") != std::string::npos || text.find('\\') != std::string::npos);
    return 0;
}
