// kg-ppt new DECK.pptx [--slides N] [--force]: a new presentation of N blank
// slides (1 when not given, at most 1000) saved to DECK.pptx; prints its
// model. An existing DECK.pptx (or anything else at that path) is refused
// unless --force is given.
// kg-ppt sample DECK.pptx [--force]: the sample deck (shapes, text, a
// freeform, groups, a picture, tags) saved to DECK.pptx, likewise; prints its
// model.
// kg-ppt dump DECK.pptx: the model of a presentation file as sorted JSON.
// kg-ppt shapes DECK.pptx SLIDE: the shapes of one slide (from 1), back to front.
#include <sys/stat.h>

#include <charconv>

#include "base/product_version.h"
#include "tools/cli/cli.h"
#include "tools/kg-ppt/deck_file.h"
#include "sim/ppt/pptx/sample_deck.h"

namespace kg::cli {
namespace {

int print_saved(Deck& deck, const std::string& path) {
    if (auto saved = save_deck(*deck.presentation, path); !saved) return fail(saved.error());
    // Read back, so that what is printed is what the file holds.
    auto reread = open_deck(path);
    if (!reread) return fail(reread.error());
    return print_json(deck_json(*reread));
}

// A new deck never silently replaces what is at its path: a user's deck
// would be lost to a blank one.
Result<void> refuse_existing(const std::string& path, bool force) {
    struct stat st {};
    if (force || ::lstat(path.c_str(), &st) != 0) return {};
    return Error{"file_exists", "'" + path + "' already exists; give --force to replace it"};
}

int cmd_new(Args args) {
    std::string path;
    int slides = 1;
    bool force = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--force") {
            force = true;
        } else if (args[i] == "--slides") {
            if (i + 1 >= args.size()) return usage_error("--slides needs a number");
            const std::string& n = args[++i];
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), slides);
            if (ec != std::errc{} || end != n.data() + n.size() || slides < 0 || slides > 1000)
                return usage_error("--slides needs a number from 0 to 1000");
        } else if (path.empty()) {
            path = args[i];
        } else {
            return usage_error("new takes one file");
        }
    }
    if (path.empty()) return usage_error("new needs a file name");
    if (auto free = refuse_existing(path, force); !free) return fail(free.error());
    Deck deck{sim::ppt::SimApp::create(), nullptr};
    deck.presentation = deck.app->add_presentation();
    for (int i = 1; i <= slides; ++i) deck.app->add_slide(*deck.presentation, std::size_t(i));
    return print_saved(deck, path);
}

int cmd_sample(Args args) {
    const bool force = args.size() == 2 && args[1] == "--force";
    if (args.size() != 1 && !force) return usage_error("sample needs one file name");
    if (auto free = refuse_existing(args[0], force); !free) return fail(free.error());
    Deck deck{sim::ppt::SimApp::create(), nullptr};
    deck.presentation = sim::ppt::add_sample_deck(*deck.app);
    return print_saved(deck, args[0]);
}

int cmd_dump(Args args) {
    if (args.size() != 1) return usage_error("dump needs one presentation file");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    return print_json(deck_json(*deck));
}

int cmd_shapes(Args args) {
    if (args.size() != 2) return usage_error("shapes needs a presentation file and a slide number");
    int slide = 0;
    auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), slide);
    if (ec != std::errc{} || end != args[1].data() + args[1].size() || slide < 1)
        return usage_error("the slide number counts from 1");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    const Json slides = deck_json(*deck)["slides"];
    if (std::size_t(slide) > slides.size())
        return fail(Error{"no_slide", "the presentation has " + std::to_string(slides.size()) + " slides"});
    return print_json(slides[std::size_t(slide - 1)]["shapes"]);
}

int cmd_ppt_version(Args args) {
    if (!args.empty()) return usage_error("version takes no arguments");
    return print_json(Json{{"program", "kg-ppt"}, {"version", std::string(kProductVersion)}});
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("new", "DECK.pptx [--slides N] [--force]",
                "save a new presentation of N blank slides (default 1); an existing file only with --force",
                kg::cli::cmd_new)
KG_TOOL_COMMAND("sample", "DECK.pptx [--force]", "save the sample deck (shapes, text, freeform, groups, picture, tags)",
                kg::cli::cmd_sample)
KG_TOOL_COMMAND("dump", "DECK.pptx", "the model of a presentation file as sorted JSON", kg::cli::cmd_dump)
KG_TOOL_COMMAND("shapes", "DECK.pptx SLIDE", "the shapes of one slide (from 1), back to front", kg::cli::cmd_shapes)
KG_TOOL_COMMAND("version", "", "print the tool's version as JSON", kg::cli::cmd_ppt_version)
