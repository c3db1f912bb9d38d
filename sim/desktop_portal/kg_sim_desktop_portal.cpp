// kg-sim-desktop-portal ANSWERS CALLS [SCHEME]: a private session bus with
// the stand-in portal on it, for the program sessions that drive the
// desktop's Open and Save dialogs and follow its colour scheme. It prints
// "bus <address>" once it serves, then answers each call with the next line
// of the file ANSWERS (a JSON object: "response", "uris", "current_filter";
// the last line again once they run out), writes each call it was given to
// CALLS as a JSON line, answers each read of the colour scheme with the
// number the file SCHEME holds then (0 none, 1 dark, 2 light; no file or no
// number: no such setting) and tells of each write of SCHEME with the
// portal's SettingChanged signal, as a desktop tells of its change, and ends
// (with its bus) on SIGTERM or SIGINT.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "sim/desktop_portal/stand_in_portal.h"

namespace {

using kg::sim::desktop_portal::ChooserAnswer;

ChooserAnswer answer_of(const kg::Json& j) {
    ChooserAnswer a;
    if (!j.is_object()) return a;
    if (const auto it = j.find("response"); it != j.end() && it->is_number_unsigned()) a.response = it->get<std::uint32_t>();
    if (const auto it = j.find("uris"); it != j.end() && it->is_array())
        for (const kg::Json& u : *it)
            if (u.is_string()) a.uris.push_back(u.get<std::string>());
    if (const auto it = j.find("current_filter"); it != j.end() && it->is_string()) a.current_filter = it->get<std::string>();
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: kg-sim-desktop-portal ANSWERS CALLS [SCHEME]\n";
        return 2;
    }
    // The signals that end it are taken here, not by a handler: the portal
    // and its bus go the ordinary way.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    std::vector<ChooserAnswer> answers;
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);)
        if (auto j = kg::parse_json(line); j) answers.push_back(answer_of(*j));
    if (answers.empty()) answers.emplace_back();
    auto bus = kg::sim::desktop_portal::PrivateBus::start();
    if (!bus) {
        std::cerr << "kg-sim-desktop-portal: " << bus.error().message << "\n";
        return 1;
    }
    auto portal = kg::sim::desktop_portal::StandInPortal::start((*bus)->address());
    if (!portal) {
        std::cerr << "kg-sim-desktop-portal: " << portal.error().message << "\n";
        return 1;
    }
    (*portal)->on_call([&, next = std::size_t{0}](const kg::sim::desktop_portal::ChooserCall& call) mutable {
        std::ofstream(argv[2], std::ios::app) << kg::dump_compact(kg::Json{{"method", call.method},
                                                                            {"options", call.options},
                                                                            {"parent", call.parent_window},
                                                                            {"title", call.title}})
                                              << "\n";
        const ChooserAnswer a = answers[std::min(next, answers.size() - 1)];
        ++next;
        return a;
    });
    if (argc == 4)
        (*portal)->on_color_scheme([path = std::string(argv[3])]() -> std::optional<std::uint32_t> {
            std::uint32_t scheme = 0;
            if (std::ifstream in(path); in >> scheme) return scheme;
            return std::nullopt;
        });
    // The folder of SCHEME is watched: a file written or moved in there is
    // looked at, and a scheme it changed told of.
    const int ends = signalfd(-1, &ending, SFD_CLOEXEC);
    const int changes = argc == 4 ? inotify_init1(IN_CLOEXEC) : -1;
    std::string scheme_name;
    if (changes >= 0) {
        const std::filesystem::path scheme = std::filesystem::absolute(argv[3]);
        scheme_name = scheme.filename().string();
        if (inotify_add_watch(changes, scheme.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            std::cerr << "kg-sim-desktop-portal: cannot watch the folder of " << argv[3] << "\n";
            return 1;
        }
    }
    std::cout << "bus " << (*bus)->address() << std::endl;
    if (ends < 0) {
        int signal = 0;
        sigwait(&ending, &signal);
        return 0;
    }
    for (;;) {
        pollfd waits[2] = {{ends, POLLIN, 0}, {changes, POLLIN, 0}};
        if (poll(waits, changes >= 0 ? 2 : 1, -1) < 0) continue;
        if (waits[0].revents & POLLIN) return 0;
        if (!(waits[1].revents & POLLIN)) continue;
        alignas(inotify_event) char events[4096];
        const ssize_t n = read(changes, events, sizeof events);
        bool ours = false;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            if (e->len > 0 && scheme_name == e->name) ours = true;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
        if (ours) (*portal)->announce_color_scheme();
    }
}
