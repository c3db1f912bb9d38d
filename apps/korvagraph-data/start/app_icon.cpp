/*
 * Renders the logo's shapes to a 256-pixel square with a renderer made for the call; missing fonts
 * or a failed render give a null pointer.
 */
#include "apps/korvagraph-data/start/app_icon.h"

#include "components/ui-desktop/icons/app_logo.h"
#include "toolkit/paint/renderer.h"

namespace kg::data {

std::shared_ptr<const toolkit::Image> app_icon(std::shared_ptr<toolkit::FontSet> fonts) {
    if (!fonts) return nullptr;
    toolkit::Renderer renderer(std::move(fonts));
    auto image = renderer.render(sheet::ui::app_logo_shapes(256), 256, 256);
    if (!image) return nullptr;
    return std::make_shared<const toolkit::Image>(std::move(*image));
}

}  // namespace kg::data
