/*
 * Gives the package tests the contents of a named test data file.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "base/test_files.h"

namespace kg::formats::opc::testing {

inline std::string read_fixture(const std::string& name) { return kg::test_files::data_file(name); }

}  // namespace kg::formats::opc::testing
