// The desktop's window records as files in a folder private to the user,
// one a window, named by its handle in hexadecimal.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/file_replace.h"
#include "platform/window/desktop.h"

namespace kg::platform::window {

namespace {

std::mutex g_folder_lock;
std::optional<std::filesystem::path> g_folder_override;
std::optional<std::filesystem::path> g_folder_checked;  // the last folder found sound

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

// The folder made if missing and checked: a real folder of this user,
// closed to everyone else.
Result<std::filesystem::path> checked_folder(const std::filesystem::path& folder) {
    const std::string text = folder.string();
    if (::mkdir(text.c_str(), 0700) != 0 && errno != EEXIST)
        return Error{"desktop_folder", errno_text("cannot make " + text)};
    struct stat st {};
    if (::lstat(text.c_str(), &st) != 0) return Error{"desktop_folder", errno_text(text)};
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return Error{"desktop_folder", "the window folder " + text + " is not private to this user"};
    return folder;
}

std::filesystem::path default_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::filesystem::path(runtime) / "kg-windows";
    return "/tmp/kg-windows-" + std::to_string(::geteuid());
}

std::string record_name(Hwnd hwnd) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hwnd));
    return text;
}

// A regular file's first bytes, at most `most` of them; none when it cannot
// be opened with `flags` or is no regular file (the open does not wait: a
// FIFO left in the folder cannot hold a look or a sweep).
std::optional<std::string> read_at_most(const char* path, int flags, std::size_t most) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text(most, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

// A record file's first bytes, up to one past the record bound; none when
// it cannot be opened (a link is not followed).
std::optional<std::string> read_small_file(const std::filesystem::path& path) {
    return read_at_most(path.c_str(), O_NOFOLLOW, kDesktopRecordMaxBytes + 1);
}

// Whether the record's process still runs: its pid is there and started
// when the record says.
bool record_process_alive(const DesktopRecord& r) {
    const auto start = process_start_time(r.process_id);
    return start && *start == r.process_start;
}

// The folder watched with inotify; an eventfd ends the thread.
class InotifyDesktopWatch final : public DesktopWatch {
public:
    InotifyDesktopWatch(int inotify, int stop, std::function<void()> changed)
        : inotify_(inotify), stop_(stop), thread_([this, changed = std::move(changed)] { run(changed); }) {}
    ~InotifyDesktopWatch() override {
        const std::uint64_t one = 1;
        (void)!::write(stop_, &one, sizeof one);
        thread_.join();
        ::close(inotify_);
        ::close(stop_);
    }

private:
    void run(const std::function<void()>& changed) {
        ::pthread_setname_np(::pthread_self(), "desktop-watch");
        for (;;) {
            pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents != 0) return;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
            // Every event waiting is one change to tell.
            alignas(inotify_event) char events[4096];
            while (::read(inotify_, events, sizeof events) > 0) {
            }
            try {
                changed();
            } catch (...) {
                // The watcher's thread outlives what a caller's callback throws.
            }
        }
    }
    int inotify_, stop_;
    std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<DesktopWatch>> DesktopWatch::start(std::function<void()> changed) {
    auto folder = desktop_folder();
    if (!folder) return folder.error();
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0) return Error{"desktop_watch", errno_text("inotify")};
    if (::inotify_add_watch(inotify, folder->c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0) {
        const Error failed{"desktop_watch", errno_text("cannot watch " + folder->string())};
        ::close(inotify);
        return failed;
    }
    const int stop = ::eventfd(0, EFD_CLOEXEC);
    if (stop < 0) {
        ::close(inotify);
        return Error{"desktop_watch", errno_text("eventfd")};
    }
    try {
        return std::unique_ptr<DesktopWatch>(std::make_unique<InotifyDesktopWatch>(inotify, stop, std::move(changed)));
    } catch (const std::system_error& e) {
        ::close(inotify);
        ::close(stop);
        return Error{"desktop_watch", std::string("the watch's thread: ") + e.what()};
    }
}

Result<std::filesystem::path> desktop_folder() {
    std::lock_guard held(g_folder_lock);
    const std::filesystem::path folder = g_folder_override.value_or(default_folder());
    if (g_folder_checked == folder) return folder;
    auto checked = checked_folder(folder);
    if (checked) g_folder_checked = folder;
    return checked;
}

void set_desktop_folder(std::optional<std::filesystem::path> folder) {
    std::lock_guard held(g_folder_lock);
    g_folder_override = std::move(folder);
    g_folder_checked.reset();
}

std::optional<std::uint64_t> process_start_time(std::uint32_t pid) {
    if (pid == 0) return std::nullopt;
    const auto text = read_at_most(("/proc/" + std::to_string(pid) + "/stat").c_str(), 0, 1024);
    if (!text) return std::nullopt;
    // "pid (name) state ppid ...": the name may hold spaces and
    // parentheses, so the fields are counted from its last ')'; the start
    // time is the 22nd field, the 20th after the name.
    const std::string_view stat(*text);
    const std::size_t close = stat.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = stat.substr(close + 1);
    for (int field = 0; field < 20; ++field) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(start);
        const std::size_t end = rest.find(' ');
        if (field == 19) {
            std::uint64_t value = 0;
            const std::string_view digits = rest.substr(0, end);
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
            return value;
        }
        if (end == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

Result<void> write_desktop_record(const DesktopRecord& record) {
    auto folder = desktop_folder();
    if (!folder) return folder.error();
    const std::filesystem::path path = *folder / record_name(record.hwnd);
    // Written whole beside the record and renamed over it, so a reader never
    // sees half a record.
    if (auto written = replace_file(path.string(), desktop_record_text(record), 0600); !written)
        return Error{"desktop_record", written.error().message};
    return {};
}

void remove_desktop_record(Hwnd hwnd) {
    if (auto folder = desktop_folder()) ::unlink((*folder / record_name(hwnd)).c_str());
}

std::optional<DesktopRecord> find_desktop_record(Hwnd hwnd) {
    const std::uint32_t pid = handle_process(hwnd);
    if (pid == 0 || pid == std::uint32_t(::getpid())) return std::nullopt;
    auto folder = desktop_folder();
    if (!folder) return std::nullopt;
    const std::filesystem::path path = *folder / record_name(hwnd);
    const auto text = read_small_file(path);
    if (!text) return std::nullopt;
    auto record = parse_desktop_record(*text);
    // A record names its own handle and the process the handle came from.
    if (!record || record->hwnd != hwnd || record->process_id != pid) return std::nullopt;
    if (!record_process_alive(*record)) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return record;
}

int sweep_desktop_records() {
    auto folder = desktop_folder();
    if (!folder) return 0;
    DIR* dir = ::opendir(folder->c_str());
    if (!dir) return 0;
    int removed = 0;
    // A bounded look: the folder holds the user's windows, a few at a time.
    for (int seen = 0; seen < 4096; ++seen) {
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        if (entry->d_name[0] == '.') continue;
        const std::filesystem::path path = *folder / entry->d_name;
        const auto text = read_small_file(path);
        const auto record = text ? parse_desktop_record(*text) : std::nullopt;
        if (record && record_process_alive(*record)) continue;
        if (text && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace kg::platform::window
