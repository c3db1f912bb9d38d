// The add-in library's own file. The loader tells the library where it was
// loaded (DllMain at process attach: here a constructor of the library); the
// path is asked of the dynamic linker for an address inside the library.
#pragma once

#include <cstdint>
#include <string>

namespace kg::addin {

inline constexpr std::uint32_t DLL_PROCESS_DETACH = 0;
inline constexpr std::uint32_t DLL_PROCESS_ATTACH = 1;

// At DLL_PROCESS_ATTACH keeps `module` (an address inside the library) as
// the module handle; nothing else, for any reason. Always true.
bool DllMain(const void* module, std::uint32_t reason, void* reserved);

// The library's full path, UTF-8, at most 1,024 UTF-16 units (a longer one
// comes back cut, a cut surrogate pair as U+FFFD); empty when it cannot be
// found. Before process attach: the file holding this code.
std::string addin_module_path();

}  // namespace kg::addin
