// The terminal shell: the whole game in a terminal, drawn from the scene's object tree.
#pragma once

namespace tui {

// `streetlife [--lang ru|en] [--prefs FILE | --memory-prefs] [--fps N] [--assets DIR]
// [--log FILE]`; returns the process's exit status.
int Main(int argc, char** argv);

}  // namespace tui
