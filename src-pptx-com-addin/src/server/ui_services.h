// What the add-in hands its UI layer: the host platform the overlay logic
// asks for measuring, layouts, drawings, time, keys and system settings (the
// process keeps the first one installed), and the UI font set built once on a
// background thread, so that the first window does not wait for the
// machine's font list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kg::addin {

// A COLORREF (0x00BBGGRR) as 0x00RRGGBB.
std::uint32_t colorref_to_rgb(std::uint32_t colorref);
// Whether a modifier counts as down for the current message: down in the
// message state; else up when up physically; else (down physically, not yet
// in the message state) down unless the next queued key-down is this key's
// and was posted after the current message.
struct ModifierProbe {
    bool message_state = false, physical_state = false;
    std::optional<std::uint32_t> next_keydown_vk;  // the first queued WM_KEYDOWN
    std::int32_t next_keydown_time = 0, message_time = 0;
};
bool modifier_counts_as_down(std::uint32_t vk, const ModifierProbe& probe);
// The UI font's files in the Windows folder's "Fonts" ("C:\Windows" without
// the variable WINDIR).
std::vector<std::string> ui_font_files_in(std::optional<std::string> windir);

// Installs the add-in's platform for the overlay logic
// (`overlay::install_platform`): texts measured with this thread's measuring,
// drawings and layouts as the native charts get them, the window system's
// keys, drag box, double-click time and high-contrast colours, the host's
// clock and log, and the UI fonts in the order they are tried. The first
// call installs it; later calls change nothing (the class factory and
// OnConnection both call it).
void install_addin_platform();

// The UI font set: the families of the platform's font sources that are
// installed, in that order. Built once per process.
struct UiFontSet {
    std::vector<std::string> families;
};
// Starts the thread that builds the font set, when none was started yet;
// the caller never waits for it. While it runs, fontconfig (and the XML
// reader it loads its configuration with) reads the process's environment:
// a setenv or unsetenv on another thread then can move the variables' list
// under that read and crash it. The process's own writes happen before the
// add-in is created; a test that writes the environment does so before the
// first object is made, or after join_ui_font_warmup.
void spawn_ui_font_warmup();
// Waits for that thread, when one was started and not waited for yet
// (shut-down; tests): true when there was one.
bool join_ui_font_warmup();
// The font set once built; none before.
std::optional<UiFontSet> ui_font_set_for_tests();

}  // namespace kg::addin
