// Message boxes. The stand-in shows nothing: it notes each box on its thread
// for the program that runs the loop (a test, the simulated application)
// and answers as a user who reads the box and presses its default button
// (OK; for Yes/No the first button, or No with MB_DEFBUTTON2), unless the
// program queued the user's answer for the thread's next box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kg::platform::window {

inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr std::uint32_t MB_SETFOREGROUND = 0x10000;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxShown {
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
};

// A box without owner window; the button pressed.
int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags);
// This thread's boxes since the last take, oldest first.
std::vector<MessageBoxShown> take_message_boxes();
// The button the user presses in this thread's next box (answers queue up,
// oldest first).
void queue_message_box_answer(int answer);

}  // namespace kg::platform::window
