#include "tools/kg-ppt/deck_file.h"

#include <filesystem>

#include "sim/ppt/pptx/pptx.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/server/chart_picture.h"
#include "tools/kg-ppt/slide_picture.h"

namespace kg::cli {

// A native chart group pictured as the engine draws its stored document,
// over the whole group as the slide shows it: the chart where its frame
// member lies and a legend placed outside the chart beside it.
Result<std::string> native_chart_picture(const sim::ppt::Shape& shape, std::int32_t width, std::int32_t height) {
    const std::string text = shape.tags.get(std::string(addin::kTagDocument));
    if (text.empty()) return Error{"not_a_chart", "only native charts are pictured here"};
    auto document = addin::parse_stored_document(text);
    if (!document) return Error{document.error().code, document.error().message};
    std::optional<addin::ChartGroupPlace> place;
    for (const auto& item : shape.items)
        if (item && item->name == "frame") {
            place = addin::ChartGroupPlace{{shape.left, shape.top, shape.width, shape.height},
                                           {item->left, item->top, item->width, item->height}};
            break;
        }
    auto png = addin::render_chart_png(*document, width, height, place);
    if (!png) return Error{png.error().code, png.error().message};
    return std::move(*png);
}

Result<Deck> open_deck(const std::string& path, platform::Clock& clock) {
    auto bytes = sim::ppt::disk_files()->read(path);
    if (!bytes) return bytes.error();
    auto p = sim::ppt::read_pptx(*bytes);
    if (!p && p.error().code == "password_protected")
        return Error{"password_protected", "'" + path + "' is password-protected; it opens only with its password"};
    if (!p) return p.error();
    // What the deck was read without (pictures whose image it lacks, kept as they are).
    for (const std::string& text : (*p)->open_warnings) warn(Error{"warning", text});
    Deck deck{sim::ppt::SimApp::create(clock), *p};
    const std::filesystem::path file(path);
    deck.presentation->path = file.parent_path().string();
    deck.presentation->name = file.filename().string();
    deck.app->presentations.push_back(deck.presentation);
    deck.app->shape_picture = native_chart_picture;
    deck.app->slide_picture = slide_picture;
    return deck;
}

Result<void> save_deck(const sim::ppt::Presentation& p, const std::string& path, std::string* checked) {
    auto bytes = sim::ppt::write_pptx(p);
    if (!bytes) return bytes.error();
    // The deck must open again in every later command: one the reader would
    // refuse is not saved, and the user's file stays as it was.
    if (!checked || *checked != *bytes) {
        if (auto again = sim::ppt::read_pptx(*bytes); !again)
            return Error{"bad_presentation", "the changed presentation could not be read back (" +
                                                 again.error().message + "); " + path + " was not saved"};
        if (checked) *checked = *bytes;
    }
    if (is_standard_output(path)) return write_output(path, *bytes, OutputKind::binary);
    return sim::ppt::disk_files()->write(path, *bytes);
}

Json deck_json(const Deck& deck) {
    Json all = deck.app->dump()["presentations"];
    for (Json& p : all)
        if (p["name"] == deck.presentation->name) return p;
    return Json::object();
}

}  // namespace kg::cli
