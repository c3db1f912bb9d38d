// The add-in's log as kg-ppt shows it: read a piece at a time, the lines
// written since the last read, each without its time stamp, process and
// thread ("INFO connected kg_ppt_addin ...").
#pragma once

#include <filesystem>
#include <ios>

#include "base/json.h"

namespace kg::cli {

class LogReader {
public:
    explicit LogReader(std::filesystem::path file) : file_(std::move(file)) {}
    // The whole lines written since the last take (a rotated log is read
    // from its start); a line still being written waits for the next take.
    Json take();

private:
    std::filesystem::path file_;
    std::streamoff offset_ = 0;
};

}  // namespace kg::cli
