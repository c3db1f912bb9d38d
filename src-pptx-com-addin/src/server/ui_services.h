// What the add-in hands its UI layer: the UI platform services (the process
// keeps the first services object it is given), and the UI font set built
// once on a background thread, so that the first window does not wait for
// the machine's font list.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kg::addin {

// The services the editing model and the windows call. The UI layer's own
// calls join it; today it carries the UI fonts, in the order they are tried.
struct UiPlatform {
    std::vector<std::string> ui_font_families;
};

// Hands the add-in's services to the UI layer; the first call keeps them,
// later calls change nothing (the class factory and OnConnection both call it).
void hand_ui_platform_services();
// The services the UI layer holds; null before the first hand-off.
const UiPlatform* ui_platform_services();

// The UI font set: the families of the services' list that are installed,
// in that order. Built once per process.
struct UiFontSet {
    std::vector<std::string> families;
};
// Starts the thread that builds the font set, when none was started yet;
// the caller never waits for it.
void spawn_ui_font_warmup();
// Waits for that thread, when one runs (shut-down; tests).
void join_ui_font_warmup();
// The font set once built; none before.
std::optional<UiFontSet> ui_font_set();

}  // namespace kg::addin
