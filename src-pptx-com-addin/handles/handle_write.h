// What a finished handle drag asks to write into the chart document.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kg::addin::handles {

struct NullValue {  // the key is set to null: the setting returns to automatic
    friend bool operator==(NullValue, NullValue) = default;
};
struct OffsetValue {  // label placement only: turned into ratio keys by its writer
    double dx = 0, dy = 0;
    friend bool operator==(const OffsetValue&, const OffsetValue&) = default;
};
// Number (always finite), Text, Null, Offset.
using HandleValue = std::variant<double, std::string, NullValue, OffsetValue>;

struct HandleWrite {
    std::string path;  // dotted document path
    HandleValue value;
    friend bool operator==(const HandleWrite&, const HandleWrite&) = default;
};
using HandleWrites = std::vector<HandleWrite>;

}  // namespace kg::addin::handles
