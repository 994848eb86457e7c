# Sanitizer builds for everything in the tree, e.g.
#   cmake -B build-tsan -DLM_TSAN=ON && cmake --build build-tsan && ctest --test-dir build-tsan
option(LM_TSAN "Build everything with ThreadSanitizer" OFF)

if(LM_TSAN)
  # -O1 keeps the sanitized tests quick; -g gives readable reports.
  add_compile_options(-fsanitize=thread -g -O1)
  add_link_options(-fsanitize=thread)
endif()
