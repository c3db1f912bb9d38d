#include "src-pptx-com-addin/src/server/registration.h"

#include <cctype>

#include "base/try.h"

#include "src-pptx-com-addin/src/server/addin_objects.h"

namespace kg::addin {

namespace {

using platform::Hive;
using platform::RegistryValue;

struct ClassEntry {
    GUID clsid;
    std::string_view prog_id;
    std::string_view description;
    std::string_view office_app;  // the Office application that loads it
};

constexpr ClassEntry kClasses[] = {
    {CLSID_PptAddin, kPptAddinProgId, "Korvagraph charts for PowerPoint", "PowerPoint"},
    {CLSID_XlAddin, kXlAddinProgId, "Shows which Excel ranges feed Korvagraph charts in PowerPoint", "Excel"},
};

// "{XXXXXXXX-XXXX-...}", as the registry spells class ids.
std::string clsid_key_name(const GUID& g) {
    std::string text = platform::com::guid_text(g);
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "{" + text + "}";
}

std::string clsid_key(const ClassEntry& c) { return "Software\\Classes\\CLSID\\" + clsid_key_name(c.clsid); }
std::string prog_id_key(const ClassEntry& c) { return "Software\\Classes\\" + std::string(c.prog_id); }
std::string office_key(const ClassEntry& c) {
    return "Software\\Microsoft\\Office\\" + std::string(c.office_app) + "\\Addins\\" + std::string(c.prog_id);
}

// Loaded at start-up, connected (3).
constexpr std::uint32_t kLoadAtStartup = 3;

}  // namespace

Result<void> register_com_server(platform::Registry& reg, std::string_view library_path) {
    if (library_path.empty()) return Error{"invalid_path", "the add-in library's path is not known"};
    const Hive hk = Hive::CurrentUser;
    for (const ClassEntry& c : kClasses) {
        const std::string id = clsid_key_name(c.clsid);
        KG_TRY(reg.write_value(hk, prog_id_key(c), "", RegistryValue::text(std::string(c.description))));
        KG_TRY(reg.write_value(hk, prog_id_key(c) + "\\CLSID", "", RegistryValue::text(id)));
        KG_TRY(reg.write_value(hk, clsid_key(c), "", RegistryValue::text(std::string(c.description))));
        KG_TRY(reg.write_value(hk, clsid_key(c) + "\\InprocServer32", "",
                               RegistryValue::text(std::string(library_path))));
        KG_TRY(reg.write_value(hk, clsid_key(c) + "\\InprocServer32", "ThreadingModel",
                               RegistryValue::text("Apartment")));
        KG_TRY(reg.write_value(hk, clsid_key(c) + "\\ProgID", "", RegistryValue::text(std::string(c.prog_id))));
        KG_TRY(reg.write_value(hk, office_key(c), "LoadBehavior", RegistryValue::dword(kLoadAtStartup)));
        KG_TRY(reg.write_value(hk, office_key(c), "FriendlyName", RegistryValue::text("Korvagraph")));
        KG_TRY(reg.write_value(hk, office_key(c), "Description", RegistryValue::text(std::string(c.description))));
    }
    return {};
}

Result<void> unregister_com_server(platform::Registry& reg) {
    for (const ClassEntry& c : kClasses) {
        for (const std::string& key : {office_key(c), clsid_key(c), prog_id_key(c)}) {
            auto removed = reg.delete_tree(Hive::CurrentUser, key);
            if (!removed && removed.error().code != "not_found") return removed.error();
        }
    }
    return {};
}

}  // namespace kg::addin
