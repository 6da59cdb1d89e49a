/*
 * Defines the GL function pointers, null at first, and fills them by name from the list in the
 * header.
 */
#include "platform/render/GlApi.h"

#include <SDL.h>

namespace sg::gl {

#define SG_GL_DEFINE(type, name) type name = nullptr;
SG_GL_FUNCTIONS(SG_GL_DEFINE)
#undef SG_GL_DEFINE

bool load(std::string& error) {
    // Collects every absent name instead of stopping at the first, so one run reports them all.
    std::string missing;
// `type` is a type, which takes no parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define SG_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) missing += std::string(missing.empty() ? "" : ", ") + "gl" #name;
    SG_GL_FUNCTIONS(SG_GL_LOAD)
#undef SG_GL_LOAD
    // NOLINTEND(bugprone-macro-parentheses)
    if (missing.empty()) return true;
    error = "OpenGL functions missing: " + missing;
    return false;
}

}  // namespace sg::gl
