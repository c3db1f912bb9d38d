#include "tools/kg-ppt/addin_home.h"

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace kg::cli {

Result<std::unique_ptr<AddinHome>> prepare_home() {
    auto home = std::make_unique<AddinHome>();
    const char* eval = std::getenv("KORVAGRAPH_EVAL");
    const char* given = std::getenv("KORVAGRAPH_HOME");
    if (eval && std::string_view(eval) == "1" && given && *given) {
        home->folder = given;
        return home;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "kg-ppt-addin-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return Error{"no_home", "cannot make a home folder for the add-in"};
    home->folder = pattern;
    home->own = true;
    ::setenv("KORVAGRAPH_EVAL", "1", 1);
    ::setenv("KORVAGRAPH_HOME", pattern.c_str(), 1);
    return home;
}

}  // namespace kg::cli
