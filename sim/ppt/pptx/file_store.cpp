// The file stores Save and Open go through.
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <unistd.h>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt {

namespace {

// No presentation file this program opens is larger than the zip reader takes.
constexpr std::size_t kMaxFileBytes = std::size_t{512} << 20;

class DiskFiles final : public FileStore {
public:
    Result<std::string> read(const std::string& path) override {
        // Read once within the bound; a FIFO or device in the file's place is
        // refused without waiting at its open.
        auto data = read_file_within(path, kMaxFileBytes);
        if (data.ok()) return std::move(*data);
        const std::string& code = data.error().code;
        if (code == "too_large") return Error{"too_large", "The file " + path + " is larger than 512 MiB."};
        if (code == "not_found") return Error{"not_found", "The file " + path + " wasn't found."};
        if (code == "not_a_file") return Error{"not_found", "The file " + path + " isn't a regular file."};
        return Error{"read_failed", "The file " + path + " can't be read."};
    }

    Result<void> write(const std::string& path, std::string_view bytes) override {
        // A fresh temporary file beside it, renamed over it: a failure leaves
        // the old file; planted links and device nodes are not written through.
        auto saved = replace_file(path, bytes);
        if (!saved.ok()) {
            return Error{"write_failed", "The file " + path + " can't be written: " + saved.error().message};
        }
        return {};
    }
};

class MemoryFiles final : public FileStore {
public:
    Result<std::string> read(const std::string& path) override {
        std::lock_guard lock(mu_);
        auto it = files_.find(path);
        if (it == files_.end()) return Error{"not_found", "The file " + path + " wasn't found."};
        return it->second;
    }
    Result<void> write(const std::string& path, std::string_view bytes) override {
        std::lock_guard lock(mu_);
        files_[path] = std::string(bytes);
        return {};
    }

private:
    std::mutex mu_;
    std::map<std::string, std::string> files_;
};

}  // namespace

std::shared_ptr<FileStore> disk_files() { return std::make_shared<DiskFiles>(); }
std::shared_ptr<FileStore> memory_files() { return std::make_shared<MemoryFiles>(); }

}  // namespace kg::sim::ppt
