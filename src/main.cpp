#include "host/entry.h"

int main(int argc, char** argv) { return lumbraMain(argc, argv); }
