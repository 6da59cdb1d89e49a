#pragma once
// Which OpenGL the renderer asks for, and the header every shader source starts with. The
// desktop draws with OpenGL 3.3 core (GLSL 3.30); the web build with WebGL 2, that is
// OpenGL ES 3.0 (GLSL ES 3.00, whose shaders must also name the precision they compute in).
// The shader bodies are the same for both.

namespace sg::glprofile {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kEs = true;
inline constexpr int kMajor = 3, kMinor = 0;
inline constexpr const char* kName = "OpenGL ES 3.0 (WebGL 2)";
inline constexpr const char* kGlslVersion = "#version 300 es";
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr bool kEs = false;
inline constexpr int kMajor = 3, kMinor = 3;
inline constexpr const char* kName = "OpenGL 3.3 core";
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace sg::glprofile
