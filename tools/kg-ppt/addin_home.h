// The machine the add-in finds when kg-ppt loads it as the host does: its
// home folder (where it writes its log and running marker), a credential
// store in memory, and an account service address that answers nothing.
#pragma once

#include <filesystem>
#include <memory>

#include "base/result.h"

namespace kg::cli {

// How the run starts: with a test session stored (the user signed in
// earlier, as PowerPoint finds a returning user), or signed out.
enum class StartSignIn { signed_in, signed_out };

// The add-in writes its log and running marker in its home folder: the
// test mode's KORVAGRAPH_HOME when the caller set one, else a folder of
// this run, removed at the end. Its settings name, as "backend", a local
// https address at a port this run keeps bound but never listens on, so
// the add-in's account requests fail at once and never leave the machine.
// The add-in's credential store is this run's memory store (never the
// user's keyring); with `signed_in` it holds a test session made here.
// The store and the port last until the process ends: the add-in's
// workers may still finish a request after the add-in was released.
struct AddinHome {
    std::filesystem::path folder;
    bool own = false;
    ~AddinHome();
};

Result<std::unique_ptr<AddinHome>> prepare_home(StartSignIn start = StartSignIn::signed_in);

}  // namespace kg::cli
