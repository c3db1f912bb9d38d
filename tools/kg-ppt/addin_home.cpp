#include "tools/kg-ppt/addin_home.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/credentials/credential_store.h"
#include "sim/ppt/addin_machine.h"
#include "src-pptx-com-addin/src/account/stored_session.h"

namespace kg::cli {

AddinHome::~AddinHome() {
    std::error_code ec;
    if (own) std::filesystem::remove_all(folder, ec);
}

Result<std::unique_ptr<AddinHome>> prepare_home(StartSignIn start) {
    auto home = std::make_unique<AddinHome>();
    const char* eval = std::getenv("KORVAGRAPH_EVAL");
    const char* given = std::getenv("KORVAGRAPH_HOME");
    if (eval && std::string_view(eval) == "1" && given && *given) {
        home->folder = given;
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "kg-ppt-addin-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return Error{"no_home", "cannot make a home folder for the add-in"};
        home->folder = pattern;
        home->own = true;
        // In the environment, for the programs the add-in starts to inherit;
        // written before the add-in is loaded, while this process runs no
        // other thread (the add-in reads it once, at its first use).
        ::setenv("KORVAGRAPH_EVAL", "1", 1);
        ::setenv("KORVAGRAPH_HOME", pattern.c_str(), 1);
    }
    if (auto pointed = sim::ppt::point_addin_backend_at_closed_port(home->folder); !pointed) return pointed.error();
    // The real program, run as PowerPoint starts it (in host mode), so the
    // add-in's Data button reaches what a user meets; the simulated data
    // sheet only when KG_PPT_DATA_SHEET is "sim" (the add-in's own tests
    // choose it, to play their plans).
    const char* which = std::getenv("KG_PPT_DATA_SHEET");
    const char* program = which && std::string_view(which) == "sim" ? KG_SIM_DATA_SHEET : KG_DATA_SHEET_PROGRAM;
    if (auto named = sim::ppt::name_simulated_data_sheet(home->folder, program); !named) return named.error();
    static platform::MemoryCredentialStore credentials;
    platform::use_host_credential_store(&credentials);
    // The test session: its token is made here for this run and means
    // nothing to any account service.
    if (start == StartSignIn::signed_in) {
        const addin::Session session{"kg-ppt-test-session-" + std::to_string(::getpid()), "Test User",
                                     "test.user@example.com"};
        if (auto stored = addin::account::write_stored_session(credentials, session); !stored)
            return Error{"no_home", "cannot store the test session: " + stored.error().message};
    }
    return home;
}

}  // namespace kg::cli
