#include "runtime/audio/AlsaErrors.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace runtime {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {
// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void SilenceAlsaErrors() {
    static bool s_Done = false;
    if (s_Done) return;
    s_Done = true;
    // The same library instance SDL uses (linked or loaded later); the handle is kept for the
    // process lifetime so that the handler stays installed.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(&IgnoreAlsaError);
}
#else
void SilenceAlsaErrors() {}
#endif

}  // namespace runtime
