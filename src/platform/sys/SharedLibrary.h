#pragma once
// A system library the game loads only when it first needs it (the sound mixer, the HTTP
// client), so that a run which never plays sound or fetches anything does not map it and the
// dozens of libraries it brings. It stays loaded until the process ends.

#include <initializer_list>
#include <string>

namespace sg {

class SharedLibrary {
public:
    /// Loads the first of `files` (sonames) that loads; error() says why when none does.
    explicit SharedLibrary(std::initializer_list<const char*> files);

    /// Sets `fn` to the library's function `name` (null when it has none, which error() notes).
    template <class Fn>
    void find(Fn*& fn, const char* name) {
        fn = reinterpret_cast<Fn*>(symbol(name));
    }

    /// Empty while the library loaded and every function asked for was found; otherwise the
    /// first thing that went wrong ("libx.so.1 cannot be loaded (...)", "libx.so.1 has no f").
    const std::string& error() const { return m_error; }

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    std::string m_file;
    std::string m_error;
};

}  // namespace sg
