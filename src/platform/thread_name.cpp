/*
 * Labels the calling thread, cutting the name first because pthread_setname_np refuses a longer
 * one outright.
 */
#include "platform/thread_name.h"

#include <pthread.h>

#include <string>

namespace lumbra::inline platform {

void nameCurrentThread(const char* name)
{
    const std::string shortName = std::string(name).substr(0, 15);
    pthread_setname_np(pthread_self(), shortName.c_str());
}

} // namespace lumbra::inline platform
