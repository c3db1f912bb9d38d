#include "platform/window/message_box.h"

#include <utility>

namespace kg::platform::window {

namespace {
std::vector<MessageBoxShown>& shown() {
    thread_local std::vector<MessageBoxShown> boxes;
    return boxes;
}
}  // namespace

int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) {
    // Bounded: a program that never takes them keeps the last hundred.
    auto& boxes = shown();
    if (boxes.size() >= 100) boxes.erase(boxes.begin());
    boxes.push_back({std::string(text), std::string(caption), flags});
    return IDOK;
}

std::vector<MessageBoxShown> take_message_boxes() { return std::exchange(shown(), {}); }

}  // namespace kg::platform::window
