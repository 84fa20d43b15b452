# The web build (emcmake, from scripts/web): the same targets as the desktop, with the libraries
# built for wasm by scripts/web-deps under KV_WEB_DEPS, and the assets the host build generated
# (KV_WEB_ASSETS) packed into the page's asset package. The host's tools, server, tests and
# benches are not built here.
if(NOT KV_WEB_DEPS OR NOT EXISTS ${KV_WEB_DEPS}/.done)
  message(FATAL_ERROR "KV_WEB_DEPS must name a finished scripts/web-deps prefix")
endif()
if(NOT KV_WEB_ASSETS OR NOT IS_DIRECTORY ${KV_WEB_ASSETS}/art)
  message(FATAL_ERROR "KV_WEB_ASSETS must name the assets of a host build (build/assets)")
endif()
set(KV_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(KV_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Exceptions are caught in the app (JSON parsing among others): JS-based catching, compile and link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(kv_web_import target)  # target [PROPERTY "value;list"]...
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(args ${ARGN})
  list(LENGTH args n)
  while(n GREATER 1)
    list(POP_FRONT args prop value)
    string(REPLACE "|" ";" value "${value}")
    set_property(TARGET ${target} PROPERTY ${prop} "${value}")
    list(LENGTH args n)
  endwhile()
endfunction()
set(D ${KV_WEB_DEPS})
kv_web_import(PkgConfig::SDL2
  INTERFACE_INCLUDE_DIRECTORIES "${D}/include/SDL2|${D}/include"
  INTERFACE_LINK_LIBRARIES "${D}/lib/libSDL2_mixer.a|${D}/lib/libSDL2_ttf.a|${D}/lib/libSDL2_image.a|${D}/lib/libfreetype.a|${D}/lib/libSDL2.a")
# HTTP goes through the browser's fetch (backend/web/HttpClient.cpp).
kv_web_import(PkgConfig::CURL INTERFACE_LINK_OPTIONS "-sFETCH=1")
kv_web_import(pugixml::pugixml INTERFACE_INCLUDE_DIRECTORIES "${D}/include" INTERFACE_LINK_LIBRARIES "${D}/lib/libpugixml.a")
kv_web_import(OpenSSL::Crypto INTERFACE_INCLUDE_DIRECTORIES "${D}/include" INTERFACE_LINK_LIBRARIES "${D}/lib/libcrypto.a")
kv_web_import(Threads::Threads)
# nlohmann/json is headers only: the host's, without the rest of /usr/include.
set(KV_WEB_HOSTINC ${CMAKE_BINARY_DIR}/hostinc)
file(MAKE_DIRECTORY ${KV_WEB_HOSTINC})
file(CREATE_LINK /usr/include/nlohmann ${KV_WEB_HOSTINC}/nlohmann SYMBOLIC)
kv_web_import(nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES "${KV_WEB_HOSTINC}")
unset(D)
