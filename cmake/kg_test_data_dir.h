// Force-included into every test file: KG_TEST_DATA_DIR names the tests/data
// folder of the component under test. The path lives in one small generated
// file per test binary, so the test files themselves carry no checkout path
// and a compiler cache filled in one checkout serves another.
#pragma once

namespace kg::test_support {
const char* data_dir();
// A joined binary of several libraries' tests (kg_join_tests): the data
// folder of the folder-th of them, which each file's batch names as its own.
const char* data_dir_at(int folder);
}  // namespace kg::test_support

#define KG_TEST_DATA_DIR (::kg::test_support::data_dir())
