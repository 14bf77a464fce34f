#!/usr/bin/env bash
# headers_test.sh <build dir>
# Installs the build into a scratch prefix and compiles every installed header alone,
# with the flags pkg-config gives and -Wall -Wextra -Werror, against the installed tree
# only: a header that needs a file the install left out, or that warns in a user's
# strict build, fails here.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir="$prefix/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
flags="$(pkg-config --cflags atomkit)"
includedir="$(pkg-config --variable=includedir atomkit)"
export CXX="${CXX:-c++}" flags scratch
cd "$includedir"
# One compile a header; each failure is shown, then the test fails.
find . -name '*.h' -printf '%P\n' | sort |
  xargs -P "${KORVANE_HEADER_JOBS:-4}" -I{} bash -c '
    log="$scratch/$(tr / _ <<<"{}").log"
    # shellcheck disable=SC2086
    echo "#include <{}>" | "$CXX" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -x c++ - $flags >"$log" 2>&1 ||
      { echo "{} does not compile alone:"; head -n 20 "$log"; exit 1; }' ||
  { echo "some installed headers do not compile alone"; exit 1; }
echo "$(find . -name '*.h' | wc -l) installed headers compile alone"
