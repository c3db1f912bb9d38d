/*
 * Writes and deletes the per-user registry keys through which COM and Office find the two add-in
 * classes. Both directions build their paths with the same small key functions, so a changed path
 * changes for writing and deleting together.
 */
#include "src-pptx-com-addin/src/server/registration.h"

#include <string>
#include <vector>

#include "base/addin_classes.h"
#include "base/try.h"

namespace kg::addin {

namespace {

using platform::Hive;
using platform::RegistryValue;

constexpr const AddinClassNames* kClasses[] = {&kPptAddinClass, &kXlAddinClass};

std::string clsid_key(const AddinClassNames& c) { return "Software\\Classes\\CLSID\\" + std::string(c.class_id); }
std::string prog_id_key(const AddinClassNames& c) { return "Software\\Classes\\" + std::string(c.prog_id); }
std::string office_key(const AddinClassNames& c) {
    return "Software\\Microsoft\\Office\\" + std::string(c.office_app) + "\\Addins\\" + std::string(c.prog_id);
}

RegistryValue registration_text(std::string_view value) { return RegistryValue::text(std::string(value)); }

}  // namespace

Result<void> register_com_server(platform::Registry& reg, std::string_view key_prefix, std::string_view library_path) {
    if (library_path.empty()) return Error{"invalid_path", "the add-in library's path is not known"};
    const Hive hk = Hive::CurrentUser;
    // The prefix is joined to the path as it stands, with no separator added: a non-empty one has
    // to end in its own backslash.
    const std::string prefix(key_prefix);
    for (const AddinClassNames* c : kClasses) {
        const std::string clsid = prefix + clsid_key(*c);
        const std::string prog_id = prefix + prog_id_key(*c);
        const std::string office = prefix + office_key(*c);
        // The empty value name stands for the key's default value, which is where COM looks for a
        // class's name, library path and ProgID.
        KG_TRY(reg.write_value(hk, clsid, "", registration_text(c->class_name)));
        KG_TRY(reg.write_value(hk, clsid + "\\InprocServer32", "", registration_text(library_path)));
        KG_TRY(reg.write_value(hk, clsid + "\\InprocServer32", "ThreadingModel", registration_text("Apartment")));
        KG_TRY(reg.write_value(hk, clsid + "\\ProgID", "", registration_text(c->prog_id)));
        KG_TRY(reg.write_value(hk, prog_id, "", registration_text(c->class_name)));
        KG_TRY(reg.write_value(hk, prog_id + "\\CLSID", "", registration_text(c->class_id)));
        // The Office key comes after the class's COM keys, so a write that fails among those
        // leaves this run without having announced the class to Office.
        KG_TRY(reg.write_value(hk, office, "FriendlyName", registration_text(c->class_name)));
        KG_TRY(reg.write_value(hk, office, "Description", registration_text(c->description)));
        KG_TRY(reg.write_value(hk, office, "LoadBehavior", RegistryValue::dword(kAddinLoadBehavior)));
    }
    return {};
}

// Three keys for each of the two classes and the uninstall entry make seven deletions. Subkeys
// such as InprocServer32 need no entry of their own, since each key goes with its whole tree.
Result<void> unregister_com_server(platform::Registry& reg, std::string_view key_prefix) {
    std::vector<std::string> keys;
    for (const AddinClassNames* c : kClasses) {
        keys.push_back(office_key(*c));
        keys.push_back(prog_id_key(*c));
        keys.push_back(clsid_key(*c));
    }
    // Being last in the list, this entry survives when an earlier deletion fails and returns.
    keys.push_back("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(kPptAddinClass.prog_id));
    for (const std::string& key : keys) {
        auto removed = reg.delete_tree(Hive::CurrentUser, std::string(key_prefix) + key);
        if (!removed && removed.error().code != "not_found") return removed.error();
    }
    return {};
}

}  // namespace kg::addin
