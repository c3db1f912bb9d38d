#include "install/src/registry_store.h"

#include "install/src/registration.h"
#include "install/src/setup_system.h"

namespace kg::setup {

std::string product_key_path() { return "Software\\" + std::string(product_word) + "\\PowerPoint add-in"; }

Result<void> remove_registry_keys(RegistryStore& store) {
    for (const std::string& path : registration_key_paths()) {
        auto removed = store.delete_tree(path);
        if (!removed.ok()) return removed;
    }
    return store.delete_tree(product_key_path());
}

}  // namespace kg::setup
