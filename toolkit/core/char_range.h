// A text cursor and its selection, by character index (code points: a
// character above U+FFFF is one position).
#pragma once

#include <cstddef>

namespace kg::toolkit {

// A cursor and the other end of its selection (equal: nothing selected).
struct CharRange {
    std::size_t primary = 0;    // the cursor
    std::size_t secondary = 0;  // where the selection started
    static CharRange at(std::size_t index) { return {index, index}; }
    bool empty() const { return primary == secondary; }
    std::size_t min() const { return primary < secondary ? primary : secondary; }
    std::size_t max() const { return primary < secondary ? secondary : primary; }
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

}  // namespace kg::toolkit
