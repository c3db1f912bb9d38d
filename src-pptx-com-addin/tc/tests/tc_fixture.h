// The fixture decks of tests/data (written by scripts/gen-tc-fixtures.py)
// and what reading them needs.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "cmake/kg_test_data_dir.h"

namespace kg::tc::testing {

inline std::string fixture_bytes(const std::string& name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kg::tc::testing
