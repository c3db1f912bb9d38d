/*
 * Notes each box and answers at once, without waiting. The noted boxes and the queued answers are
 * both thread_local, so a program must queue and take them on the thread that calls MessageBox.
 */
#include "platform/window/message_box.h"

#include <deque>
#include <utility>

namespace kg::platform::window {

namespace {
std::vector<MessageBoxShown>& shown() {
    thread_local std::vector<MessageBoxShown> boxes;
    return boxes;
}
std::deque<int>& queued_answers() {
    thread_local std::deque<int> answers;
    return answers;
}
int default_button(std::uint32_t flags) {
    // The low four bits choose the buttons, the 0xF00 bits the default: flags 0x124 give IDNO,
    // 0x24 gives IDYES.
    if ((flags & 0xF) == MB_YESNO || (flags & 0xF) == MB_YESNOCANCEL) return (flags & 0xF00) == MB_DEFBUTTON2 ? IDNO : IDYES;
    return IDOK;
}
}  // namespace

int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) {
    // Bounded: a program that never takes them keeps the last hundred.
    auto& boxes = shown();
    if (boxes.size() >= 100) boxes.erase(boxes.begin());
    boxes.push_back({std::string(text), std::string(caption), flags});
    auto& answers = queued_answers();
    if (answers.empty()) return default_button(flags);
    // A queued answer is returned as it is, without a check against the box's buttons.
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<MessageBoxShown> take_message_boxes() { return std::exchange(shown(), {}); }

void queue_message_box_answer(int answer) { queued_answers().push_back(answer); }

}  // namespace kg::platform::window
