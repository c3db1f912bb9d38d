// KG_FUZZ_TARGET(name) { ... } defines the body of one fuzz target: it gets
// the input bytes and must return 0. It breaks a rule of the code it drives
// with KG_FUZZ_EXPECT, which stops the run loudly (the fuzzer records the
// input; the replay test fails).
//
// Built as a libFuzzer binary (KG_FUZZ_LIBFUZZER) the body becomes
// LLVMFuzzerTestOneInput; built into the replay tests it registers itself by
// name, so the normal test suite runs every kept input of every target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kg::fuzz {

using TargetFn = int (*)(const std::uint8_t* data, std::size_t size);

// Registers a target for the replay tests; returns true.
bool register_target(std::string_view name, TargetFn fn);

// The registered target of that name, or nullptr.
TargetFn find_target(std::string_view name);

[[noreturn]] inline void expectation_failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz expectation failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace kg::fuzz

#define KG_FUZZ_EXPECT(condition) \
    ((condition) ? void(0) : ::kg::fuzz::expectation_failed(#condition, __FILE__, __LINE__))

#ifdef KG_FUZZ_LIBFUZZER
#define KG_FUZZ_TARGET(name)                                                            \
    static int name##_fuzz_body(const std::uint8_t* data, std::size_t size);            \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return name##_fuzz_body(data, size);                                            \
    }                                                                                   \
    static int name##_fuzz_body(const std::uint8_t* data, std::size_t size)
#else
#define KG_FUZZ_TARGET(name)                                                               \
    static int name##_fuzz_body(const std::uint8_t* data, std::size_t size);               \
    [[maybe_unused]] static const bool name##_fuzz_registered =                            \
        ::kg::fuzz::register_target(#name, &name##_fuzz_body);                             \
    static int name##_fuzz_body(const std::uint8_t* data, std::size_t size)
#endif
