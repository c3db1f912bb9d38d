// The whole of a file as bytes, for the picture tools that read PNG files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kg::png_tools {

// False when the file cannot be opened.
inline bool read_file(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace kg::png_tools
