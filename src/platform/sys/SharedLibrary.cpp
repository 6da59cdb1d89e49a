/*
 * Loads a system library at run time and looks up its functions by name, keeping the first failure
 * as text instead of throwing.
 */
#include "platform/sys/SharedLibrary.h"

#include <dlfcn.h>

namespace sg {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> files) {
    std::string why;
    for (const char* file : files) {
        m_file = file;
        m_handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (m_handle) return;
        const char* reason = dlerror();
        // dlerror may return null, which must not be assigned to a std::string.
        why = reason ? reason : "not found";
    }
    m_error = m_file + " cannot be loaded (" + why + ")";
}

void* SharedLibrary::symbol(const char* name) {
    void* fn = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!fn && m_error.empty()) m_error = m_file + " has no " + name;
    return fn;
}

}  // namespace sg
