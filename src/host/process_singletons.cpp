#include "host/process_singletons.h"

#include "settings/settings.h"

#include <cstdlib>

namespace {
bool Created = false;
}

void CreateProcessSingletons()
{
    if (Created)
        return;
    Created = true;
    ResetSettings();
    std::atexit(FreeProcessSingletons);
}

void FreeProcessSingletons()
{
    if (!Created)
        return;
    Created = false;
    ResetSettings();
}
