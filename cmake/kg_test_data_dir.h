// Force-included into every test file: KG_TEST_DATA_DIR names the tests/data
// folder of the component under test. The path lives in one small generated
// file per test binary, so the test files themselves carry no checkout path
// and a compiler cache filled in one checkout serves another.
// An include guard, not #pragma once: the test binaries' precompiled header
// includes this file, and a header the compiler cache brings from another
// checkout names it by that checkout's path, which #pragma once would not
// match here (the second inclusion would redefine the macro a joined
// binary's batch redefines).
#ifndef KG_CMAKE_KG_TEST_DATA_DIR_H
#define KG_CMAKE_KG_TEST_DATA_DIR_H

namespace kg::test_support {
const char* data_dir();
// A joined binary of several libraries' tests (kg_join_tests): the data
// folder of the folder-th of them, which each file's batch names as its own.
const char* data_dir_at(int folder);
}  // namespace kg::test_support

#define KG_TEST_DATA_DIR (::kg::test_support::data_dir())

#endif  // KG_CMAKE_KG_TEST_DATA_DIR_H
