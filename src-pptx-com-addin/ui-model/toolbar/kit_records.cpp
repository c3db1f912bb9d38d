#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::toolbar {

const std::string& KitControl::text() const {
    static const std::string kEmpty;
    const auto* s = std::get_if<std::string>(&payload);
    return s ? *s : kEmpty;
}

}  // namespace kg::addin::toolbar
