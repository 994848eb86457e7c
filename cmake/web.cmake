# Building for the browser with emscripten: no SDL window, tests or benchmarks; the engine and
# the game as they are, plus platform/web.
set(LM_WITH_SDL OFF CACHE BOOL "" FORCE)
set(LM_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LM_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The game throws and catches (faults in steps, bad content): wasm's own exceptions.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# nlohmann/json is header only: the system's copy, without the rest of /usr/include, which
# would shadow emscripten's own C library.
find_path(LM_JSON_HEADER_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(NOT LM_JSON_HEADER_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
set(lm_json_dir "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${lm_json_dir}")
file(CREATE_LINK "${LM_JSON_HEADER_DIR}/nlohmann" "${lm_json_dir}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${lm_json_dir}")
set(nlohmann_json_FOUND TRUE)
