// Decks for the kg-ppt commands: read from a .pptx file into a simulated
// application, written to one (a temporary file renamed over it), and the
// model of one presentation as JSON.
#pragma once

#include <string>

#include "base/json.h"
#include "base/result.h"
#include "sim/ppt/model.h"

namespace kg::cli {

struct Deck {
    std::shared_ptr<sim::ppt::SimApp> app;
    sim::ppt::PresentationPtr presentation;
};

// The picture a shape's Export writes: native chart groups only.
Result<std::string> native_chart_picture(const sim::ppt::Shape& shape, std::int32_t width, std::int32_t height);

// The application pictures native charts on Export (native_chart_picture)
// and whole slides (slide_picture).
// Errors: "not_found", "bad_presentation" (with the reader's message). The
// application reads `clock` (the machine's by default).
Result<Deck> open_deck(const std::string& path, platform::Clock& clock = platform::system_clock());
// "-" writes the deck to standard output (refused while that is a terminal).
// Each save is read back first and refused when it would not open again;
// `checked`, when given, holds the bytes of the caller's last save that was
// read back: a save of the same bytes again (a script's own save, then the
// save as the application quits, with nothing changed between) is not read
// a second time.
Result<void> save_deck(const sim::ppt::Presentation& p, const std::string& path, std::string* checked = nullptr);

// The model dump of the presentation (sorted keys), without the application's state.
Json deck_json(const Deck& deck);

}  // namespace kg::cli
