// `streetlife simulate`: bots play many lives through the real game and a report says how they
// fared.
#pragma once

namespace sim {

// argv[0] is "simulate". Returns the exit status (2 for a bad option).
int Main(int argc, char** argv);

}  // namespace sim
