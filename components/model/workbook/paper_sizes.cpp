#include "components/model/workbook/paper_sizes.h"

#include <string>

#include "base/ascii_text.h"
#include "base/unicode_text.h"

namespace kg::sheet {
namespace {

// Millimetre sizes in points, rounded as the inch sizes are not. B4 and B5
// are the JIS sizes (257 x 364 and 182 x 257 mm) their codes 12 and 13
// stand for; the ISO B5 size (176 x 250 mm) is the B5 envelope's, code 34.
constexpr PaperSize kPaperSizes[] = {
    {"Letter", "US Letter", 1, 612, 792},
    {"Tabloid", "11x17", 3, 792, 1224},
    {"Ledger", "", 4, 1224, 792},
    {"Legal", "US Legal", 5, 612, 1008},
    {"Statement", "", 6, 396, 612},
    {"Executive", "", 7, 522, 756},
    {"A3", "", 8, 841.89f, 1190.55f},
    {"A4", "", 9, 595.28f, 841.89f},
    {"A5", "", 11, 419.53f, 595.28f},
    {"B4", "", 12, 728.5f, 1031.81f},
    {"B5", "", 13, 515.91f, 728.5f},
    {"Envelope #10", "", 20, 297, 684},
    {"Envelope DL", "", 27, 311.81f, 623.62f},
    {"Envelope B5", "", 34, 498.9f, 708.66f},
};

std::string name_key(std::string_view text) {
    std::string key;
    for (const char c : trim_unicode_space(text)) {
        if (c == ' ' || c == '-' || c == '_') continue;
        key += ascii_lower(c);
    }
    return key;
}

}  // namespace

std::span<const PaperSize> paper_sizes() { return kPaperSizes; }

const PaperSize* paper_size_named(std::string_view name) {
    const std::string wanted = name_key(name);
    if (wanted.empty()) return nullptr;
    for (const PaperSize& paper : kPaperSizes)
        if (name_key(paper.name) == wanted || (!paper.alias.empty() && name_key(paper.alias) == wanted)) return &paper;
    return nullptr;
}

const PaperSize* paper_size_by_code(std::uint32_t code) {
    for (const PaperSize& paper : kPaperSizes)
        if (paper.code == code) return &paper;
    return nullptr;
}

}  // namespace kg::sheet
