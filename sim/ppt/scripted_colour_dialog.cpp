/*
 * Constructing the object installs it as the machine's colour dialog and destroying it passes
 * nullptr instead; in between, pick and queue_answer meet at a queue under one mutex.
 */
#include "sim/ppt/scripted_colour_dialog.h"

namespace kg::sim::ppt {

ScriptedColourDialog::ScriptedColourDialog() { platform::stand_in_machine_colour_dialog(this); }

ScriptedColourDialog::~ScriptedColourDialog() { platform::stand_in_machine_colour_dialog(nullptr); }

std::optional<std::string> ScriptedColourDialog::pick(const std::string& initial) {
    const std::lock_guard<std::mutex> lock(mutex_);
    opened_.push_back(initial);
    if (answers_.empty()) return std::nullopt;
    // A queued Cancel is an empty optional and uses up its turn like a colour does.
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

void ScriptedColourDialog::queue_answer(std::optional<std::string> colour) {
    const std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(std::move(colour));
}

std::vector<std::string> ScriptedColourDialog::opened() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

ScriptedColourDialog& script_colour_dialog() {
    // Initialization of a local static runs once, even when threads race here.
    static ScriptedColourDialog dialog;
    return dialog;
}

}  // namespace kg::sim::ppt
