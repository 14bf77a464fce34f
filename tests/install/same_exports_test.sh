#!/usr/bin/env bash
# same_exports_test.sh <build dir> <source dir>
# Builds the shared libraries again without the tests, beside the build (so compiles
# of the same sources with the same flags are cache hits), and checks that both
# builds' libraries export the same dynamic symbols.
set -euo pipefail
build="$(cd "$1" && pwd)" source="$2"
other="$build-without-tests"
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cmake -S "$source" -B "$other" -G Ninja -DKORVANE_TESTS=OFF -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" \
  -DKORVANE_SANITIZE="$(cache KORVANE_SANITIZE)" -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" \
  >"$other.configure.log" 2>&1 || { cat "$other.configure.log"; exit 1; }
cmake --build "$other" --target kplatform atomkit -j"${KORVANE_JOBS:-3}" >"$other.build.log" 2>&1 ||
  { tail -n 40 "$other.build.log"; exit 1; }
status=0
for lib in libkplatform.so libatomkit.so; do
  if ! diff <(nm -D --defined-only "$build/lib/$lib" | cut -d' ' -f2-) \
            <(nm -D --defined-only "$other/lib/$lib" | cut -d' ' -f2-) >"$other.$lib.diff"; then
    echo "$lib exports other symbols when the tests are built:"
    head -n 20 "$other.$lib.diff"
    status=1
  fi
done
exit "$status"
