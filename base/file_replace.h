// Replacing a file's contents as a save does: the new bytes go to a fresh
// temporary file beside the target, which is then renamed over it, so a
// failure at any step leaves the old file as it was.
//
// The save cannot be turned against the user:
// - the temporary file has a unique random name and is created exclusively
//   without following links, so a link planted beside the target is never
//   written through;
// - a target that exists and is not a regular file (a device, a folder, a
//   pipe) is refused and nothing is written;
// - a target reached through symbolic links is written at the file the links
//   lead to, and the links stay links; a link in a shared folder (sticky and
//   writable by all) is followed only when it is the saving user's or the
//   folder owner's, as the kernel follows such links;
// - the new file keeps the old file's permission bits, owner and group
//   (where the process may set them); a file of another user that this
//   process may write is rewritten in place, so it keeps its owner, once a
//   complete copy beside it has proved the room (refused with a clear message
//   where no copy can be made there); a file that did not exist gets
//   `new_file_mode` (less the process's umask);
// - a read-only target (no write permission bit, or one this process may
//   not write) is refused, even for the administrator;
// - every message names the path the caller gave, never the temporary file;
// - a name near the system's 255-byte limit still saves (the temporary
//   name is shortened).
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace kg {

// Errors: "link_refused" (a link another user left in a shared folder),
// "not_regular_file" (the target, or what its links lead to, exists
// and is not a regular file), "read_only" ("'PATH' is read-only; it was not
// replaced"), "link_loop" (more than 40 links), "io_error" (the system's
// reason, with the path; errno still holds it on return, for a caller that
// words the reason its own way). `temp_tag` goes into the temporary file's
// name as in `FileReplacement::begin`.
Result<void> replace_file(const std::string& path, std::string_view bytes, unsigned new_file_mode = 0666,
                          std::string_view temp_tag = {});

// Whether replace_file would rewrite the file at `path` in place (another
// user's file this process may write): that needs all its bytes at once, so
// a save that makes them in pieces gives them whole there.
bool replace_file_rewrites_in_place(const std::string& path);

// The same save written in parts, for bytes that arrive in pieces (a
// download): `write` appends to the temporary file, `commit` renames it over
// the target. Dropped without a commit, or after a failed write, it removes
// its temporary file and leaves the target as it was.
class FileReplacement {
public:
    // `temp_tag` goes into the temporary file's name (".NAME.TAG.<random>.tmp"):
    // a writer that may be ended part way names its process there, so that
    // a later run can tell the temporary files of ended runs from those of
    // one going on beside it.
    static Result<FileReplacement> begin(const std::string& path, unsigned new_file_mode = 0666,
                                         std::string_view temp_tag = {});
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    Result<void> write(std::string_view bytes);
    // Flushes and renames; once only. A failed write before fails it too.
    Result<void> commit();

private:
    FileReplacement(std::string path, std::string target, std::string temp, int fd)
        : path_(std::move(path)), target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}
    void abandon();

    std::string path_;    // as the caller gave it, for messages
    std::string target_;  // with its links resolved
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
};

// The file that `path` names once its symbolic links are followed (the path
// itself when it is no link). A link to a missing file gives the missing
// file's path, so a save creates it there. "link_loop" past 40 links.
Result<std::string> resolve_file_links(const std::string& path);

// Whether a link may be followed: outside a folder that is sticky and
// writable by all, always; inside one, only when the link belongs to the
// follower or to the folder's owner.
struct LinkOwners {
    unsigned link_uid;
    unsigned folder_uid;
    unsigned folder_mode;
    unsigned follower_uid;
};
bool link_may_be_followed(const LinkOwners& owners);

}  // namespace kg
