#!/usr/bin/env bash
# Set up, build and run every test: the test suite (g++), a clang++ build of the whole tree,
# and the threaded ad code under ThreadSanitizer.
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
fi

echo "== test suite"
ctest --test-dir "${LM_BUILD_DIR:-build}" --output-on-failure -j "$jobs"
