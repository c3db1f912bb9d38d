#include "tools/kg-ppt/deck_file.h"

#include <filesystem>

#include "platform/sim/ppt/pptx/pptx.h"

namespace kg::cli {

Result<Deck> open_deck(const std::string& path, platform::Clock& clock) {
    auto bytes = sim::ppt::disk_files()->read(path);
    if (!bytes) return bytes.error();
    auto p = sim::ppt::read_pptx(*bytes);
    if (!p) return p.error();
    Deck deck{sim::ppt::SimApp::create(clock), *p};
    const std::filesystem::path file(path);
    deck.presentation->path = file.parent_path().string();
    deck.presentation->name = file.filename().string();
    deck.app->presentations.push_back(deck.presentation);
    return deck;
}

Result<void> save_deck(const sim::ppt::Presentation& p, const std::string& path) {
    auto bytes = sim::ppt::write_pptx(p);
    if (!bytes) return bytes.error();
    return sim::ppt::disk_files()->write(path, *bytes);
}

Json deck_json(const Deck& deck) {
    Json all = deck.app->dump()["presentations"];
    for (Json& p : all)
        if (p["name"] == deck.presentation->name) return p;
    return Json::object();
}

}  // namespace kg::cli
