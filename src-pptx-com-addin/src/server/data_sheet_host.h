// The data-sheet link as the COM server hands it to the rest of the add-in:
// the link's hooks (the add-in's file, PowerPoint's main window, the
// overlay window its edits are announced to), the overlay's steps (the
// selection followed, the edits applied, a chart's data opened, the start
// ahead of use), the Excel link's refresh of a shown chart, a chart's new
// id followed by the sessions holding it, and the end of the program at
// disconnection.
#pragma once

#include "platform/com/unknown.h"

namespace kg::addin {

void install_data_sheet_link(platform::com::ComPtr<platform::com::IDispatch> application);
void stop_data_sheet_link();

}  // namespace kg::addin
