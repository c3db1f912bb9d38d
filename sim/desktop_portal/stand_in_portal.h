// A stand-in for the XDG desktop portal's file chooser and settings, for
// tests: a private session bus of its own (dbus-daemon started with a
// configuration that starts no services) and, on it, a connection that owns
// the portal's name and answers OpenFile and SaveFile as a desktop would,
// with the answer a test sets, keeping each call it was given, and
// Settings.Read of the colour scheme.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::sim::desktop_portal {

// A session bus for one test: dbus-daemon in a temporary folder, ended (and
// the folder removed) when this goes.
class PrivateBus {
public:
    // Errors: "no_dbus_daemon" when dbus-daemon is not installed; others as
    // it failed to start.
    static Result<std::unique_ptr<PrivateBus>> start();
    ~PrivateBus();
    const std::string& address() const { return address_; }
    // The bus named by its socket alone (no guid of the daemon's), an
    // address that names the bus again after restart().
    std::string socket_address() const { return "unix:path=" + folder_ + "/bus"; }
    // Ends the daemon, which closes every connection to it, and starts a
    // new one on the same socket, as a desktop's bus that went and came
    // back.
    Result<void> restart();

private:
    PrivateBus() = default;
    Result<void> launch();
    std::string daemon_, folder_, address_;
    int pid_ = 0;
};

// A call the portal was given: "OpenFile" or "SaveFile", the parent window,
// the title and the options as JSON (texts, booleans, "filters" as
// [[label, [[kind, pattern], ...]], ...], "current_filter" as one of them,
// "current_folder" as text).
struct ChooserCall {
    std::string method;
    std::string parent_window;
    std::string title;
    Json options;
};

// How it answers: the response code (0 chosen, 1 cancelled, 2 ended
// otherwise), the URIs chosen and the label of the type chosen; with
// `answer` false it never answers.
struct ChooserAnswer {
    std::uint32_t response = 0;
    std::vector<std::string> uris;
    std::string current_filter;
    bool answer = true;
};

class StandInPortal {
public:
    // Owns org.freedesktop.portal.Desktop on the bus at `address` and serves
    // on a thread of its own until it goes.
    static Result<std::unique_ptr<StandInPortal>> start(const std::string& address);
    ~StandInPortal();

    void answer_with(ChooserAnswer answer);
    // Each call answered by `answer` instead (on the portal's thread).
    void on_call(std::function<ChooserAnswer(const ChooserCall&)> answer);
    std::vector<ChooserCall> calls() const;
    // What Settings.Read answers for `org.freedesktop.appearance`
    // `color-scheme` (0 no preference, 1 dark, 2 light), in a variant of
    // its own as the portal answers; none (the start): the error a portal
    // without the setting gives. A scheme set is told of with the portal's
    // SettingChanged signal, as a desktop tells of its change.
    void set_color_scheme(std::optional<std::uint32_t> scheme);
    // Each Read answered by `read` instead (on the portal's thread).
    void on_color_scheme(std::function<std::optional<std::uint32_t>()> read);
    // SettingChanged with the scheme a Read would answer now (nothing while
    // there is none), sent from the portal's thread.
    void announce_color_scheme();
    // The bus name of each Read's caller, in order: a caller's connection
    // is the one it read over.
    std::vector<std::string> color_scheme_readers() const;

private:
    StandInPortal() = default;
    void serve();

    struct Connection;
    std::unique_ptr<Connection> bus_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    ChooserAnswer answer_;
    std::function<ChooserAnswer(const ChooserCall&)> on_call_;
    std::vector<ChooserCall> calls_;
    std::optional<std::uint32_t> color_scheme_;
    std::function<std::optional<std::uint32_t>()> on_color_scheme_;
    std::vector<std::string> readers_;
    std::size_t announcements_ = 0;  // SettingChanged signals waiting to go
};

}  // namespace kg::sim::desktop_portal
