#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kg::formats::opc::testing {

inline std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

}  // namespace kg::formats::opc::testing
