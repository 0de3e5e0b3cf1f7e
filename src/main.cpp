/*
 * Hands the command line to runLumbra and returns its result as exit status.
 */
#include "host/entry.h"

int main(int argc, char** argv) { return lumbra::runLumbra(argc, argv); }
