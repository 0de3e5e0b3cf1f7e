#pragma once

// The executable's entry: creates the process-wide services, reads the
// command line and runs exactly one mode. Returns the process exit code.
int LumbraMain(int argc, char** argv);
