#include "tools/kg-ppt/addin_log.h"

#include <fstream>
#include <string>

namespace kg::cli {

Json LogReader::take() {
    Json lines = Json::array();
    std::ifstream in(file_, std::ios::binary);
    if (!in) return lines;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < offset_) offset_ = 0;  // rotated
    in.seekg(offset_);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line still being written
        offset_ += std::streamoff(line.size() + 1);
        // "<time> pid=<n> tid=<n> <LEVEL> <message>": drop the first three fields.
        std::size_t at = 0;
        for (int field = 0; field < 3 && at != std::string::npos; ++field) {
            at = line.find(' ', at);
            if (at != std::string::npos) ++at;
        }
        lines.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return lines;
}

}  // namespace kg::cli
