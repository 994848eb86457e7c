# The hardening Debian builds its packages with: the C library's checked calls where sizes are
# known (optimised builds only: it needs the optimiser) and every relocation resolved and made
# read-only at start. Sanitizer and web builds keep their own.
if(NOT EMSCRIPTEN AND NOT (LM_TSAN OR LM_ASAN OR LM_FUZZ))
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro,-z,now)
endif()
