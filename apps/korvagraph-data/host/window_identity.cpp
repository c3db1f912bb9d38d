/*
 * Decodes the built-in logo into a shared picture and records the application id and icon size of
 * an open window.
 */
#include "apps/korvagraph-data/host/window_identity.h"

#include "components/ui-desktop/icons/app_logo.h"
#include "toolkit/image/image_files.h"

namespace kg::data {

std::shared_ptr<const toolkit::Image> data_sheet_icon() {
    auto image = toolkit::read_png(sheet::ui::app_logo_png());
    if (!image) return nullptr;
    return std::make_shared<const toolkit::Image>(std::move(*image));
}

sheet::ui::SpreadsheetUi::WindowIdentity window_identity(const toolkit::SdlWindow& window) {
    sheet::ui::SpreadsheetUi::WindowIdentity identity{toolkit::sdl_application_id(), std::nullopt};
    // Without an icon on the window the field stays empty, so the record tells "no icon" from any
    // size.
    if (const auto icon = window.icon_size())
        identity.icon = std::pair{static_cast<int>(icon->width), static_cast<int>(icon->height)};
    return identity;
}

}  // namespace kg::data
