// The host's text measuring for every drawing of the add-in: each build asks
// this thread's measurer (the FreeType measurer of text/, made on the
// thread's first use) and its recorded measurements. Without it the drawings
// measure with the engine's built-in estimate.
#pragma once

namespace kg::addin {

// Installs this thread's measuring as the measuring of every later build
// (process-wide; installing again measures the same, and the drawings kept
// from before are drawn anew).
void install_host_measuring();

}  // namespace kg::addin
