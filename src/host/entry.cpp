#include "host/entry.h"

int LumbraMain(int, char**) { return 0; }
