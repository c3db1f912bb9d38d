#include "src-pptx-com-addin/ui-model/text_edit/text_toolbar.h"

#include <cctype>

#include <algorithm>
#include <cstdio>

namespace kg::addin {

namespace {

constexpr std::uint64_t kColourBit = 0x1000000;
constexpr double kMinSize = 6, kMaxSize = 96;

double next_size(const ToolbarCommand& c, double size) {
    return c.kind == ToolbarCommandKind::smaller ? std::max(kMinSize, size - 1) : std::min(kMaxSize, size + 1);
}

}  // namespace

std::optional<ToolbarCommand> decode_toolbar_command(std::uint64_t w) {
    switch (w) {
        case 1: return ToolbarCommand{ToolbarCommandKind::bold, 0};
        case 2: return ToolbarCommand{ToolbarCommandKind::italic, 0};
        case 3: return ToolbarCommand{ToolbarCommandKind::smaller, 0};
        case 4: return ToolbarCommand{ToolbarCommandKind::larger, 0};
        default: break;
    }
    if (w >= 0x100 && w <= 0x1FF) return ToolbarCommand{ToolbarCommandKind::align, std::uint32_t(w - 0x100)};
    if ((w & kColourBit) && w <= 0x1FFFFFF) return ToolbarCommand{ToolbarCommandKind::colour, std::uint32_t(w & 0xFFFFFF)};
    return std::nullopt;
}

std::uint64_t encode_toolbar_command(const ToolbarCommand& c) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: return 1;
        case ToolbarCommandKind::italic: return 2;
        case ToolbarCommandKind::smaller: return 3;
        case ToolbarCommandKind::larger: return 4;
        case ToolbarCommandKind::align: return 0x100 + (c.value & 0xFF);
        case ToolbarCommandKind::colour: return kColourBit + (c.value & 0xFFFFFF);
    }
    return 0;
}

std::string toolbar_command_name(const ToolbarCommand& c) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: return "Bold";
        case ToolbarCommandKind::italic: return "Italic";
        case ToolbarCommandKind::smaller: return "Smaller";
        case ToolbarCommandKind::larger: return "Larger";
        case ToolbarCommandKind::colour: return "Colour(" + std::to_string(c.value) + ")";
        case ToolbarCommandKind::align: return "Align(" + std::to_string(c.value) + ")";
    }
    return "";
}

TextStyleChange text_style_edit(const ToolbarCommand& c, const TextLook& look) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: return {"fontWeight", look.bold ? "normal" : "bold"};
        case ToolbarCommandKind::italic: return {"fontStyle", look.italic ? "normal" : "italic"};
        case ToolbarCommandKind::smaller:
        case ToolbarCommandKind::larger: return {"fontSize", next_size(c, look.size)};
        case ToolbarCommandKind::colour: {
            char text[8];
            std::snprintf(text, sizeof text, "#%06X", unsigned(c.value & 0xFFFFFF));
            return {"fontColor", std::string(text)};
        }
        case ToolbarCommandKind::align:
            return {"textAlign", c.value == 2 ? "center" : c.value == 3 ? "right" : "left"};
    }
    return {};
}

TextLook apply_style_change(TextLook look, const ToolbarCommand& c) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: look.bold = !look.bold; break;
        case ToolbarCommandKind::italic: look.italic = !look.italic; break;
        case ToolbarCommandKind::smaller:
        case ToolbarCommandKind::larger: look.size = next_size(c, look.size); break;
        case ToolbarCommandKind::colour: look.colour = c.value & 0xFFFFFF; break;
        case ToolbarCommandKind::align: look.alignment = std::int32_t(c.value); break;
    }
    return look;
}

namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The first "color" in any ASCII case at or after `from`.
std::size_t find_color_word(std::string_view text, std::size_t from) {
    constexpr std::string_view kWord = "color";
    for (std::size_t i = from; i + kWord.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < kWord.size() && char(std::tolower(static_cast<unsigned char>(text[i + k]))) == kWord[k]) ++k;
        if (k == kWord.size()) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string strip_inline_colors(std::string_view markup) {
    std::string out;
    std::string_view rest = markup;
    // Whether the text so far ends inside a tag: the last of "<" and ">" is "<".
    auto inside_tag = [](std::string_view done, std::string_view before) {
        const std::size_t a = before.find_last_of("<>");
        if (a != std::string_view::npos) return before[a] == '<';
        const std::size_t b = done.find_last_of("<>");
        return b != std::string_view::npos && done[b] == '<';
    };
    while (true) {
        const std::size_t at = find_color_word(rest, 0);
        if (at == std::string_view::npos) {
            out.append(rest);
            return out;
        }
        const std::string_view before = rest.substr(0, at);
        std::size_t after = at + 5;
        std::size_t look = after;
        while (look < rest.size() && is_white(rest[look])) ++look;
        std::optional<std::size_t> removed_end;  // end of the removed part in `rest`
        if (inside_tag(out, before) && look < rest.size()) {
            if (rest[look] == ':') {
                const std::size_t stop = rest.find_first_of(";\"'", look + 1);
                removed_end = stop == std::string_view::npos ? rest.size() : (rest[stop] == ';' ? stop + 1 : stop);
            } else if (rest[look] == '=') {
                std::size_t v = look + 1;
                while (v < rest.size() && is_white(rest[v])) ++v;
                if (v < rest.size() && (rest[v] == '"' || rest[v] == '\'')) {
                    const std::size_t close = rest.find(rest[v], v + 1);
                    if (close != std::string_view::npos) removed_end = close + 1;
                } else {
                    const std::size_t stop = rest.find_first_of(" >", v);
                    removed_end = stop == std::string_view::npos ? rest.size() : stop;
                }
            }
        }
        if (!removed_end) {
            out.append(rest.substr(0, after));
            rest.remove_prefix(after);
            continue;
        }
        std::string_view kept = before;
        while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
        out.append(kept);
        rest.remove_prefix(*removed_end);
    }
}

}  // namespace kg::addin
