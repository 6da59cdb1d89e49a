# The page (build/web/page): the game compiled to WebAssembly (storegame.js and .wasm), the files
# it reads (storegame.data: the assets and the fonts, at the same paths as on the desktop, so the
# game finds them unchanged) and the page itself (web/).
set(SG_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set_target_properties(storegame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SG_PAGE_DIR} SUFFIX ".js")

set(font_dir /usr/share/fonts/truetype/dejavu)
set(preload ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  list(APPEND preload ${font_dir}/${font}@${font_dir}/${font})
endforeach()
list(TRANSFORM preload PREPEND "--preload-file=")

target_link_options(storegame PRIVATE
  # SDL2 is our own build: not emscripten's SDL 1 emulation.
  -sUSE_SDL=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  # The app's loop waits for the browser's next animation frame at the end of each frame
  # (platform/sys/MainLoop): Asyncify keeps the state of the functions on the way there, and only
  # theirs, so the rest of the game runs as plain WebAssembly.
  -sASYNCIFY -sASYNCIFY_ONLY=@${CMAKE_CURRENT_LIST_DIR}/web/asyncify-only.json
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,stringToUTF8,lengthBytesUTF8
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # What SDL2's audio calls from emscripten's library (resuming the sound at the first touch).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web/library-funcs.json
  ${preload})
file(GLOB_RECURSE SG_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET storegame APPEND PROPERTY LINK_DEPENDS ${SG_ASSET_FILES})

# The page's own files are copied as they are (again whenever one changes), but for the
# service worker, which is written once the game is linked: it lists every file of the page and
# is named after a hash of them all (cmake/web/ServiceWorker.cmake).
file(GLOB SG_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
list(REMOVE_ITEM SG_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/sw.js)
set(SG_PAGE_COPIES "")
foreach(f ${SG_PAGE_FILES})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${SG_PAGE_DIR}/${name} COPYONLY)
  list(APPEND SG_PAGE_COPIES ${SG_PAGE_DIR}/${name})
endforeach()
add_custom_command(
  OUTPUT ${SG_PAGE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=${SG_PAGE_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
          -P ${CMAKE_CURRENT_LIST_DIR}/web/ServiceWorker.cmake
  DEPENDS storegame ${SG_PAGE_COPIES} ${CMAKE_SOURCE_DIR}/web/sw.js
          ${CMAKE_CURRENT_LIST_DIR}/web/ServiceWorker.cmake
  COMMENT "The page's service worker")
add_custom_target(sg_page_offline ALL DEPENDS ${SG_PAGE_DIR}/sw.js)
