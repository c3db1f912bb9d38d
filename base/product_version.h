#pragma once

#include <string_view>

namespace kg {

// The release's version number, shared by the add-in (which reports it to
// automation callers and in its log) and the setup program (which names the
// installed build folder after it and compares it with the update feed's).
inline constexpr std::string_view kProductVersion = "1.9.16";

}  // namespace kg
