// Small tests on control ids and labels shared by the toolbar model's files.
#pragma once

#include <string_view>

namespace kg::addin::toolbar::id_text {

inline bool starts_with(std::string_view s, std::string_view p) { return s.starts_with(p); }
inline bool ends_with(std::string_view s, std::string_view p) { return s.ends_with(p); }
inline bool contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

}  // namespace kg::addin::toolbar::id_text
