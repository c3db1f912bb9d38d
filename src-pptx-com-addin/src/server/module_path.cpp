/*
 * Remembers an address inside the library at load and later asks the dynamic linker which file
 * holds it.
 */
#include "src-pptx-com-addin/src/server/module_path.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>

#include "base/utf8.h"

namespace kg::addin {

namespace {

std::atomic<const void*> g_module{nullptr};

constexpr std::size_t kPathUnits = 1024;

}  // namespace

bool DllMain(const void* module, std::uint32_t reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) g_module.store(module);
    return true;
}

std::string addin_module_path() {
    const void* anchor = g_module.load();
    // Without a stored handle, this function's own address serves, since it lies in the same
    // binary.
    if (!anchor) anchor = reinterpret_cast<const void*>(&addin_module_path);
    Dl_info info{};
    if (::dladdr(anchor, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
    std::error_code ec;
    // The linker may report a relative name, which is resolved against the current directory; the
    // error_code form reports failure without throwing.
    std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
    if (ec) return {};
    std::u16string units = utf8_to_utf16(path.string());
    if (units.size() > kPathUnits) units.resize(kPathUnits);
    return utf16_to_utf8(units);
}

}  // namespace kg::addin
