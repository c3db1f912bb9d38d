// A file's bytes mapped read-only, for a reader that walks a large file
// once: pages are read from the file as they are touched, and a reader
// done with a run of them gives their memory back (release_mapped_pages),
// so that the file is never held whole beside what is made from it.
//
// A mapped file that another program shortens while it is read faults on
// its missing pages. The fault is caught: the pages from the fault to the
// mapping's end then read as zeros, the read goes on over them (the readers
// take their bytes as hostile and are bounded), and the mapping is marked
// cut. The owner asks `cut()` once the read is done and throws away what
// was made from the bytes; `cut_cause` then tells a file changed under the
// read from one whose pages the disk could not give (the same fault). A
// fault anywhere else ends the program as it would have. A mapping is only for a file's bytes read at once into what
// is made from them, never kept for later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kg {

// Why a mapping was cut.
enum class CutCause {
    file_changed,  // the file was shortened or rewritten under the read
    read_error,    // the file is as it was mapped: its pages could not be read
};

class MappedFile {
public:
    // The `size` first bytes of the open file `fd` (which may be closed
    // afterwards), or an empty mapping (`mapped()` false) where the file
    // cannot be mapped, or where too many mappings are live to watch one
    // more; size 0 maps nothing.
    MappedFile(int fd, std::size_t size);
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    bool mapped() const { return data_ != nullptr; }
    std::string_view bytes() const { return {data_, size_}; }
    // True once a read met pages it could not read (the file was shortened
    // while mapped, or the disk failed): from there on the bytes were zeros,
    // not the file's.
    bool cut() const;
    // Why, asked after the read with the mapped file still open as `fd`: a
    // file as long as when it was mapped and untouched since (the same
    // modification and change times) lost no pages, so the fault was a read
    // error; a file shortened, or rewritten back to its length, or one that
    // cannot be asked, changed.
    CutCause cut_cause(int fd) const;

private:
    // What the file looked like: its length and the times a write or a
    // truncation moves.
    struct Stamp {
        std::uint64_t size = 0;
        std::int64_t modified_ns = 0;
        std::int64_t changed_ns = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static bool stamp_of(int fd, Stamp& out);
    void unmap();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t slot_ = 0;  // its entry in the table of live mappings
    Stamp stamp_;           // the file when it was mapped
};

// Gives back the memory of the whole pages within `bytes` when they lie in
// a live MappedFile (read from the file again if touched later); any other
// memory, a heap buffer or a part of one, is left alone. Returns how much
// of the front of `bytes` needs no release again: up to the end of the last
// page given back (the partial page after it is not), all of it for memory
// that is no mapping.
std::size_t release_mapped_pages(std::string_view bytes);

// For tests: called with the file and size of each mapping once it is made,
// so that a test can shorten the file before the read; null for none.
void set_file_mapped_hook_for_tests(void (*hook)(int fd, std::size_t size));

}  // namespace kg
