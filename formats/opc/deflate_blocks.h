// The block structure of a raw deflate stream, walked without writing its
// output: where the final block starts and where the stream ends, to the
// bit. With it, pieces of one entry deflated apart as complete streams (by
// a whole-buffer compressor without a sync flush) are joined into one
// stream: each piece but the last has its final block made non-final and an
// empty stored block after it, which ends it at a byte boundary, as zlib's
// sync flush does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::formats::opc {

struct DeflateStreamEnd {
    std::uint64_t final_block_bit = 0;  // the final block's BFINAL bit
    std::uint64_t end_bit = 0;          // the first bit after its end-of-block code
    std::uint64_t inflated_bytes = 0;   // what the stream inflates to
};

// The end of the stream at the front of `stream`; nullopt when it is not
// valid deflate data (a code that is not in its table, a length past its
// table, a cut), or when it would inflate to more than `max_inflated` bytes.
std::optional<DeflateStreamEnd> find_deflate_stream_end(std::string_view stream, std::uint64_t max_inflated);

// A complete stream that inflates to exactly `inflated_bytes`, made the
// front of a longer one (see above); nullopt when it is not such a stream.
std::optional<std::string> open_deflate_stream(std::string_view stream, std::uint64_t inflated_bytes);

}  // namespace kg::formats::opc
