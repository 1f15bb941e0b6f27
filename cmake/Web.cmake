# The web build (emcmake cmake, see scripts/web.sh): only the game executable, as one wasm module
# with its content packed beside it. The engine and game libraries become object libraries linked
# straight into the page (a wasm page has no shared libraries; every object is kept, so every
# component's registration still runs), Bullet and SDL2 come from scripts/web/deps.sh.
set(LL_WEB_DEPS "${CMAKE_SOURCE_DIR}/.cache/web-deps" CACHE PATH "wasm builds of Bullet and SDL2 (scripts/web/deps.sh)")
set(LL_WEB_OUTPUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "folder of the page: index.html, lumberlane.js, .wasm, .data")
if(NOT EXISTS "${LL_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${LL_WEB_DEPS}/lib/libbullet.a")
  message(FATAL_ERROR "no wasm builds of Bullet and SDL2 in ${LL_WEB_DEPS}: run scripts/web.sh")
endif()
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_SOURCE_DIR}/cmake/web")
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
# The content is packed at /assets of the page's file system.
set(LL_ASSETS_DIR "/assets")

# Header-only libraries from the machine's Debian packages, without the rest of /usr/include.
set(_ll_hdr "${LL_WEB_DEPS}/include/host")
file(MAKE_DIRECTORY "${_ll_hdr}")
foreach(_ll_dir nlohmann stb)
  if(NOT EXISTS "${_ll_hdr}/${_ll_dir}")
    file(CREATE_LINK "/usr/include/${_ll_dir}" "${_ll_hdr}/${_ll_dir}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_ll_hdr}")
include_directories(SYSTEM "${_ll_hdr}")

# The game throws (content errors, save errors) and catches: wasm exceptions, not aborts. The
# routines hand over to each other by plain calls, so the page needs no wasm tail calls (clang 14's
# tail calls also broke a by-value struct argument read after its frame was gone).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# ll_add_library for the page: an object library, remembered so the page links every one.
function(ll_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${A_SOURCES})
  target_compile_definitions(${name} PRIVATE LL_ASSETS_DIR="${LL_ASSETS_DIR}")
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY LL_WEB_LIBRARIES ${name})
endfunction()

# The page's link: every engine and game library, the browser's APIs and the packed content.
function(ll_web_page target)
  get_property(libs GLOBAL PROPERTY LL_WEB_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${libs})
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/app/lumberlane/web/WebFileExchange.cpp")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${LL_WEB_OUTPUT}" SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web -lidbfs.js
    # SDL's sound asks for these runtime helpers (a file: their names start with $).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/lumberlane/web/library-funcs.json"
    "-sEXPORTED_FUNCTIONS=['_main','_ll_storage_ready','_ll_file_chosen']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/lumberlane/web/storage.js")
  # The content is packed at the link: a changed content file links the page again.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content} "${CMAKE_SOURCE_DIR}/app/lumberlane/web/storage.js")
  configure_file("${CMAKE_SOURCE_DIR}/app/lumberlane/web/index.html" "${LL_WEB_OUTPUT}/index.html" COPYONLY)
endfunction()
