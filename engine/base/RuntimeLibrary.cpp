/*
 * Wraps dlopen and dlsym; RTLD_NOW makes unresolved functions fail in open, and RTLD_LOCAL keeps
 * the library's symbols private.
 */
#include "engine/base/RuntimeLibrary.h"

#include <dlfcn.h>

namespace engine {

bool RuntimeLibrary::open(const char* soname, std::string& why) {
    _handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) why = dlerror();
    return _handle != nullptr;
}

void* RuntimeLibrary::symbol(const char* name) const { return _handle ? dlsym(_handle, name) : nullptr; }

}  // namespace engine
