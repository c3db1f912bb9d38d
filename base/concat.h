// Texts joined into one string, sized once. The program's road for a string
// built from a constant and a few pieces: GCC 12's optimiser warns falsely
// (-Warray-bounds, -Wstringop-overflow) about `std::string(view) + "literal"`
// chains in optimised builds, so those are written as concat({...}).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kg {

inline std::string concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view p : parts) size += p.size();
    std::string out;
    out.reserve(size);
    for (std::string_view p : parts) out.append(p);
    return out;
}

}  // namespace kg
