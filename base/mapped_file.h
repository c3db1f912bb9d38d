// A file's bytes mapped read-only, for a reader that walks a large file
// once: pages are read from the file as they are touched, and a reader
// done with a run of them gives their memory back (release_mapped_pages),
// so that the file is never held whole beside what is made from it.
//
// A mapped file that another program shortens while it is read faults on
// its missing pages; a mapping is therefore only for a file's bytes read at
// once into what is made from them, never kept for later.
#pragma once

#include <cstddef>
#include <string_view>

namespace kg {

class MappedFile {
public:
    // The `size` first bytes of the open file `fd` (which may be closed
    // afterwards), or an empty mapping (`mapped()` false) where the file
    // cannot be mapped; size 0 maps nothing.
    MappedFile(int fd, std::size_t size);
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    bool mapped() const { return data_ != nullptr; }
    std::string_view bytes() const { return {data_, size_}; }

private:
    void unmap();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Gives back the memory of the whole pages within `bytes` when they lie in
// a live MappedFile (read from the file again if touched later); any other
// memory, a heap buffer or a part of one, is left alone. Returns how much
// of the front of `bytes` needs no release again: up to the end of the last
// page given back (the partial page after it is not), all of it for memory
// that is no mapping.
std::size_t release_mapped_pages(std::string_view bytes);

}  // namespace kg
