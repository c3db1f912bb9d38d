// An ICU break iterator (grapheme clusters, words, ...) over a UTF-16 text
// the caller keeps alive, closed with it. None where ICU makes none (a text
// past INT32_MAX units, ICU's data missing): callers then fall back to
// single characters.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include <unicode/ubrk.h>

namespace kg::platform::text {

class BreakIterator {
public:
    BreakIterator(UBreakIteratorType type, const std::u16string& units) {
        if (units.size() > static_cast<std::size_t>(INT32_MAX)) return;
        UErrorCode error = U_ZERO_ERROR;
        it_ = ubrk_open(type, "", reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                        &error);
        if (U_FAILURE(error) && it_) {
            ubrk_close(it_);
            it_ = nullptr;
        }
    }
    ~BreakIterator() {
        if (it_) ubrk_close(it_);
    }
    BreakIterator(const BreakIterator&) = delete;
    BreakIterator& operator=(const BreakIterator&) = delete;
    UBreakIterator* get() const { return it_; }

private:
    UBreakIterator* it_ = nullptr;
};

}  // namespace kg::platform::text
