# Sanitizer builds for everything in the tree, e.g.
#   cmake -B build-tsan -DLM_TSAN=ON && cmake --build build-tsan && ctest --test-dir build-tsan
option(LM_TSAN "Build everything with ThreadSanitizer" OFF)
option(LM_ASAN "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LM_FUZZ "Build the fuzz targets (clang: libFuzzer with ASan and UBSan)" OFF)

if(LM_TSAN)
  # -O1 keeps the sanitized tests quick; -g gives readable reports.
  add_compile_options(-fsanitize=thread -g -O1)
  add_link_options(-fsanitize=thread)
endif()

if(LM_ASAN OR LM_FUZZ)
  # Undefined behaviour stops the run instead of printing and going on.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LM_FUZZ)
  # Coverage for libFuzzer in every library; only the targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
