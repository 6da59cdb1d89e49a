# Every dependency comes from Debian's packages (see ./dev for the list).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(sg::bullet ALIAS PkgConfig::BULLET)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# SDL2_mixer plays the sounds in window mode. The game loads it when it opens the sound device
# (src/platform/render/AudioMixer.cpp), so it is not linked: only its header is needed, which
# sits next to SDL's own (the compile flags its .pc file brings, glib, dbus, _XOPEN_SOURCE, are
# not ours), and the library must be installed for sound.
pkg_check_modules(SDL2_MIXER REQUIRED SDL2_mixer)
add_library(sg_sdl2_mixer INTERFACE)
target_link_libraries(sg_sdl2_mixer INTERFACE SDL2::SDL2 ${CMAKE_DL_LIBS})
add_library(sg::sdl2_mixer ALIAS sg_sdl2_mixer)

# stb is header-only for what we use (stb_image_write); the implementation is compiled once
# in src/platform/render.
add_library(sg_stb INTERFACE)
target_include_directories(sg_stb SYSTEM INTERFACE /usr/include/stb)
add_library(sg::stb ALIAS sg_stb)

# Debian ships the ImGui backends as sources; we compile the SDL2 and OpenGL3 ones ourselves.
set(SG_IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends)
if(NOT EXISTS ${SG_IMGUI_BACKENDS_DIR}/imgui_impl_sdl.cpp)
  message(FATAL_ERROR "ImGui backend sources not found in ${SG_IMGUI_BACKENDS_DIR} (install libimgui-dev)")
endif()
add_library(sg_imgui_backends STATIC
  ${SG_IMGUI_BACKENDS_DIR}/imgui_impl_sdl.cpp
  ${SG_IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp)
# Debian's ImGui 1.86 GL loader indexes one past its table in a debug check; keep the sanitizer
# build of the game usable by not bounds-checking that third-party file.
set_source_files_properties(${SG_IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp PROPERTIES
  COMPILE_OPTIONS "-fno-sanitize=bounds")
target_include_directories(sg_imgui_backends SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(sg_imgui_backends PUBLIC PkgConfig::IMGUI SDL2::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
add_library(sg::imgui_backends ALIAS sg_imgui_backends)

if(SG_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SG_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
