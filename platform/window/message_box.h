// Message boxes. The stand-in shows nothing: it notes each box on its thread
// for the program that runs the loop (a test, the simulated application)
// and answers IDOK, as a user who reads the box and closes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kg::platform::window {

inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;

struct MessageBoxShown {
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
};

// A box without owner window.
int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags);
// This thread's boxes since the last take, oldest first.
std::vector<MessageBoxShown> take_message_boxes();

}  // namespace kg::platform::window
