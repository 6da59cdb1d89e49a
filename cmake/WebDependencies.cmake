# The web build's libraries: compiled for WebAssembly from Debian's source packages by
# tools/web/deps.sh into SG_WEB_PREFIX (include/ and lib/). The targets carry the same names as
# the desktop build's (cmake/Dependencies.cmake), so the game's targets link them unchanged.
set(SG_WEB_PREFIX "" CACHE PATH "Where tools/web/deps.sh put the web build's libraries")
if(NOT SG_WEB_PREFIX OR NOT EXISTS "${SG_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SG_WEB_PREFIX (${SG_WEB_PREFIX}) holds no web libraries: run ./dev web")
endif()
set(inc "${SG_WEB_PREFIX}/include")
set(lib "${SG_WEB_PREFIX}/lib")

# sg_web_library(TARGET ARCHIVE INCLUDE_DIRS...): an imported static library.
function(sg_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${lib}/${archive}")
  # Plain -I, not -isystem: emscripten's own SDL 1 headers sit on its system path.
  target_include_directories(${target} INTERFACE ${ARGN})
endfunction()

find_package(Threads REQUIRED)  # no threads in the page: this only satisfies the targets

sg_web_library(sg_web_sdl2 libSDL2.a "${inc}/SDL2")
add_library(SDL2::SDL2 ALIAS sg_web_sdl2)
sg_web_library(sg_web_sdl2_mixer libSDL2_mixer.a "${inc}/SDL2")
target_link_libraries(sg_web_sdl2_mixer INTERFACE sg_web_sdl2)
add_library(sg::sdl2_mixer ALIAS sg_web_sdl2_mixer)
sg_web_library(sg_web_bullet libbullet.a "${inc}/bullet")
add_library(sg::bullet ALIAS sg_web_bullet)
sg_web_library(sg_web_sqlite libsqlite3.a "${inc}")
add_library(SQLite::SQLite3 ALIAS sg_web_sqlite)
sg_web_library(sg_web_imgui libimgui.a "${inc}/imgui" "${inc}/imgui/backends")
target_link_libraries(sg_web_imgui INTERFACE sg_web_sdl2)
target_compile_definitions(sg_web_imgui INTERFACE IMGUI_IMPL_OPENGL_ES3)
add_library(sg::imgui_backends ALIAS sg_web_imgui)

add_library(sg_web_json INTERFACE)
target_include_directories(sg_web_json SYSTEM INTERFACE "${inc}")
add_library(nlohmann_json::nlohmann_json ALIAS sg_web_json)

# WebGL 2 comes with emscripten's GL library (linked by -sMAX_WEBGL_VERSION=2).
add_library(sg_web_gl INTERFACE)
add_library(OpenGL::GL ALIAS sg_web_gl)

# stb is header-only (stb_image_write for screenshots), the desktop build's copy.
add_library(sg_stb INTERFACE)
target_include_directories(sg_stb SYSTEM INTERFACE /usr/include/stb)
add_library(sg::stb ALIAS sg_stb)

# Only this build's compiler (clang 14 with libc++ 13) needs these: GCC's warning names are
# unknown to it, its C++20 coroutines live in std::experimental, and what its library lacks
# (std::bit_cast, floating-point std::to_chars and std::from_chars) is in cmake/web/compat.
# The game catches exceptions (the JSON reader's among them), so they are on, compiled and linked.
add_compile_options(-fexceptions -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web/compat")
