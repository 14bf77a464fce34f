#!/usr/bin/env bash
# same_exports_test.sh <build dir> <source dir>
# Configures the project again without the tests, beside the build, and checks that
# every command that makes the shared libraries and the plug-ins (generators, compiles,
# links) is the same in both trees but for the tree's own path. The same commands on
# the same sources make the same libraries, so what they export cannot depend on
# whether the tests are built; nothing needs building twice to show it.
set -euo pipefail
build="$(cd "$1" && pwd)" source="$2"
other="$build-without-tests"
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# The sibling gets the build's compilers and flags, so only the tests' switch differs.
type="$(cache CMAKE_BUILD_TYPE)"
settings=(-DKORVANE_TESTS=OFF -DCMAKE_BUILD_TYPE="$type")
for var in KORVANE_SANITIZE CMAKE_COMPILE_WARNING_AS_ERROR CMAKE_CXX_COMPILER CMAKE_C_COMPILER CMAKE_CXX_FLAGS CMAKE_C_FLAGS \
           "CMAKE_CXX_FLAGS_${type^^}" "CMAKE_C_FLAGS_${type^^}" CMAKE_EXE_LINKER_FLAGS \
           CMAKE_SHARED_LINKER_FLAGS CMAKE_MODULE_LINKER_FLAGS; do
  settings+=("-D$var=$(cache "$var")")
done
cmake -S "$source" -B "$other" -G Ninja "${settings[@]}" >"$other.configure.log" 2>&1 ||
  { cat "$other.configure.log"; exit 1; }
ninja="$(cache CMAKE_MAKE_PROGRAM)"
# commands_of <tree>: the commands that make the libraries, the tree's path as @BUILD@.
commands_of() {
  "$ninja" -C "$1" -t commands kplatform atomkit periph_kfam comp_ruvex | sed "s|$1|@BUILD@|g" | sort
}
commands_of "$build" >"$other.with-tests.commands"
commands_of "$other" >"$other.without-tests.commands"
[[ -s $other.with-tests.commands ]] || { echo "no command makes the libraries in $build"; exit 1; }
if ! diff "$other.with-tests.commands" "$other.without-tests.commands" >"$other.commands.diff"; then
  echo "the libraries are made otherwise when the tests are built (< with the tests, > without):"
  head -n 20 "$other.commands.diff"
  exit 1
fi
echo "$(wc -l <"$other.with-tests.commands") commands make the libraries alike with and without the tests"
