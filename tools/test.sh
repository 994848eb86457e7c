#!/usr/bin/env bash
# Set up, build and run every test: the test suite (g++), a clang++ build of the whole tree,
# the threaded ad code and the window's worker threads under ThreadSanitizer, the test suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, a short fuzz run of every reader
# of outside input, a soak check of the whole chain replayed in one process, the web page
# played in a browser, and the Debian package built, installed, played as a fresh user and
# removed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

echo "== clang++ build (warnings are errors)"
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS=-Werror -DLM_BUILD_BENCH=OFF >/dev/null
cmake --build build-clang -j "$jobs"

if [[ -f cmake/sanitizers.cmake ]] && grep -q LM_TSAN cmake/sanitizers.cmake; then
  echo "== ThreadSanitizer: ad SDK and its glue"
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLM_TSAN=ON \
    -DLM_WITH_SDL=ON -DLM_BUILD_BENCH=OFF >/dev/null
  tsan_targets=()
  for t in test_ads test_frontend; do
    [[ -d tests/${t#test_} ]] && tsan_targets+=("$t")
  done
  if ((${#tsan_targets[@]})); then
    cmake --build build-tsan -j "$jobs" --target "${tsan_targets[@]}"
    for t in "${tsan_targets[@]}"; do
      TSAN_OPTIONS="halt_on_error=1" "build-tsan/tests/$t" --gtest_brief=1
    done
  fi
  # The window's worker threads alone: the rest of the window's tests reach librsvg and glib,
  # which are not built for ThreadSanitizer.
  if [[ -d tests/platform/sdl ]]; then
    echo "== ThreadSanitizer: the window's worker threads"
    cmake --build build-tsan -j "$jobs" --target test_platform_sdl
    TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/test_platform_sdl --gtest_brief=1 \
      --gtest_filter='WorkerPool.*'
  fi
fi

echo "== AddressSanitizer and UndefinedBehaviorSanitizer: the test suite"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLM_ASAN=ON \
  -DLM_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# The font library's one-time caches are the only leaks; they are suppressed by name, and leak
# checking stays on for everything else.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz: a fixed number of inputs per target over the corpus"
tools/fuzz.sh --regression

echo "== soak: the chain replayed in one process"
"${LM_BUILD_DIR:-build}/bench/soak_chain" 100

echo "== browser: the web page built and played in headless chromium"
tools/web-test/run.sh

echo "== package: the .deb built and checked, installed, played and removed"
deb=$(tools/package.sh "${LM_BUILD_DIR:-build}" | tail -n 1)
tools/package-check.sh "$deb"

# Last, so that its summary closes the output.
echo "== test suite"
ctest --test-dir "${LM_BUILD_DIR:-build}" --output-on-failure -j "$jobs"
