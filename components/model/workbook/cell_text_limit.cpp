#include "components/model/workbook/cell_text_limit.h"

namespace kg::sheet {

bool cut_cell_text(std::string& text) {
    if (text.size() <= kMaxCellTextChars) return false;  // a byte or more a unit
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length > text.size()) length = text.size() - i;
        const std::size_t width = length == 4 ? 2 : 1;
        if (units + width > kMaxCellTextChars) {
            // The room of the longer text goes too: a cut text is kept.
            text.resize(i);
            text.shrink_to_fit();
            return true;
        }
        units += width;
        i += length;
    }
    return false;
}

std::string cut_cells_message(std::size_t cells) {
    return std::to_string(cells) + (cells == 1 ? " cell" : " cells") +
           " held more than 32,767 characters; each was cut to 32,767.";
}

}  // namespace kg::sheet
