#!/usr/bin/env bash
# install_test.sh <build dir> <sample project dir> [compiler flags of the build] [source dir]
# Installs the build into a scratch prefix and, from a directory outside the build
# tree, runs the sample's main job with the installed program, then builds a small
# program against the installed libraries twice (with the CMake package and with
# pkg-config) and runs both on the sample's design, with the back end's calls of the
# README; its legality front end loads the installed plug-in library. Then a program
# and a legality plug-in of a user's own, built against the installed tree only: the
# program's front end loads that plug-in. Given the source dir, last builds the small
# program once more with the project as its subproject (add_subdirectory), in
# <build dir>/consumer-as-subproject.
set -euo pipefail
build="$1" sample="$2" flags="${3:-}" source="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir="$prefix/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")"
mkdir -p "$scratch/project"
cp -r "$sample/." "$scratch/project/"
cd "$scratch/project"
cdb="$prefix/bin/korvane_cdb"
for lib in libkplatform.so libatomkit.so; do
  [[ -f $libdir/$lib ]] || { echo "$lib is not installed"; exit 1; }
  soname="$(readelf -d "$libdir/$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
  [[ $soname == $lib.[0-9]* && -f $libdir/$soname ]] || { echo "$lib has no versioned SONAME: '$soname'"; exit 1; }
done
# Headers only: no stamp of the build among them.
stamps="$(find "$prefix/include" -name '*.checked')"
[[ -z $stamps ]] || { echo "build stamps installed among the headers: $stamps"; exit 1; }
cp sample.ksf sample.ksf.before
"$cdb" sample --back_annotate=pin_device
if cmp -s sample.ksf sample.ksf.before; then echo "back-annotation changed no settings"; exit 1; fi
"$cdb" sample --update_mif
echo "the installed program ran the main job"

# The program of the suite's kind, built with find_package(Korvane).
cmake -S "$here/consumer" -B "$scratch/with-package" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/with-package" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; exit 1; }
# The same program built with the flags pkg-config gives. The package files name what
# they need by package (Tcl as tcl8.6), never by a path of the machine that built them.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
if grep -hE '^(Cflags|Libs)' "$libdir"/pkgconfig/*.pc | grep -qE '(^|[ :])(-[IL])?/'; then
  echo "a pkg-config file writes a path of the build machine:"; grep -hE '^(Cflags|Libs)' "$libdir"/pkgconfig/*.pc; exit 1
fi
[[ $(pkg-config --print-requires-private kplatform) == *tcl8.6* ]] || { echo "kplatform.pc does not require tcl8.6"; exit 1; }
# Cflags that every compiler takes; g++'s own flag is the variable gnu_cxxflags.
[[ $(pkg-config --cflags atomkit) != *-flifetime-dse* ]] || { echo "pkg-config gives every compiler g++'s flags"; exit 1; }
[[ $(pkg-config --variable=gnu_cxxflags kplatform) == "-flifetime-dse=1" ]] || { echo "kplatform.pc lacks gnu_cxxflags"; exit 1; }
gnu_flags=""
predefined="$("${CXX:-c++}" -dM -E -x c++ /dev/null)"
if [[ $predefined == *"#define __GNUC__ "* && $predefined != *"#define __clang__ "* ]]; then
  gnu_flags="$(pkg-config --variable=gnu_cxxflags kplatform)"
fi
# shellcheck disable=SC2046,SC2086
"${CXX:-c++}" -std=c++20 $flags $gnu_flags "$here/consumer/consumer.cpp" -o "$scratch/with-pkg-config" \
  $(pkg-config --cflags --libs atomkit) -Wl,-rpath,"$libdir"

# The switches of the back end's files, as the README's section on a compiled project gives them.
printf '%s\n' "cut_generate_equation_files = on" "generate_html_equation_files = on" >korvane.ini
by_package="$("$scratch/with-package/consumer" sample)"
by_pkg_config="$("$scratch/with-pkg-config" sample)"
echo "find_package: $by_package; pkg-config: $by_pkg_config"
walk="$(tail -n 1 <<<"$by_package")" back_end="$(head -n 1 <<<"$by_package")"
[[ $walk =~ ^[1-9][0-9]*\ atoms,\ [1-9][0-9]*\ registered, ]] || { echo "the design's atoms were not walked"; exit 1; }
[[ $walk == *", legality plug-ins loaded: 1" ]] || { echo "the plug-in library beside libatomkit was not loaded"; exit 1; }
atoms="${walk%% atoms,*}"
[[ $back_end == "equations: ./sample.map.eqn ./sample.fit.eqn; subgraph read back: $atoms atoms; parameter lists: $atoms atoms" ]] ||
  { echo "the back end's calls did not run on the whole design: $back_end"; exit 1; }
for file in sample.map.eqn.htm sample.fit.eqn.htm sample.netlist; do
  [[ -s $file ]] || { echo "$file was not written"; exit 1; }
done
for table in "Summary: Fitter Summary" "Top-level Entity Name" "Table: Resource Utilization by Entity"; do
  grep -q "$table" sample.consumer.rpt || { echo "the report file lacks \"$table\""; exit 1; }
done
[[ -f $libdir/libperiph_kfam.so ]] || { echo "libperiph_kfam.so is not installed beside libatomkit"; exit 1; }
[[ -f $libdir/libcomp_ruvex.so ]] || { echo "libcomp_ruvex.so is not installed beside libatomkit"; exit 1; }
[[ $by_package == "$by_pkg_config" ]] || { echo "the two builds disagree"; exit 1; }

# The user's program and plug-in: the register keeps the visitor core's verdict though
# the plug-in rejects the pad; both DSP blocks are illegal and differ.
cmake -S "$here/plugin_consumer" -B "$scratch/plugin" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" >"$scratch/plugin-configure.log" 2>&1 || { cat "$scratch/plugin-configure.log"; exit 1; }
cmake --build "$scratch/plugin" >"$scratch/plugin-build.log" 2>&1 || { cat "$scratch/plugin-build.log"; exit 1; }
answers="$("$scratch/plugin/checker" "$scratch/plugin/plugins" | tail -n 1)"
echo "user plug-in: $answers"
[[ $answers == "register 1, pad 0, verdict 1, plug-ins 1, dsp 0, same 0" ]] || { echo "unexpected answers"; exit 1; }

# The project as a parent's subproject: the small program built with the libraries of
# the source tree, in a tree kept inside the build so that a later run rebuilds only
# what changed. The libraries name their sources from the project's root there too:
# no source path of theirs (the file names of their internal-error reports) leads to
# the root from elsewhere.
[[ -n $source ]] || exit 0
sub="$build/consumer-as-subproject"
type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
cmake -S "$here/consumer" -B "$sub" -G Ninja -DKORVANE_SOURCE_DIR="$source" -DCMAKE_BUILD_TYPE="$type" \
  >"$scratch/subproject-configure.log" 2>&1 || { cat "$scratch/subproject-configure.log"; exit 1; }
start=$SECONDS
cmake --build "$sub" --target consumer periph_kfam comp_ruvex >"$scratch/subproject-build.log" 2>&1 ||
  { cat "$scratch/subproject-build.log"; exit 1; }
as_subproject="$("$sub/consumer" sample)"
echo "as a subproject (built in $((SECONDS - start)) s): $as_subproject"
[[ $as_subproject == "$by_package" ]] || { echo "the subproject's program answers otherwise than the installed one"; exit 1; }
libraries=("$sub"/korvane/lib/lib{atomkit,kplatform,periph_kfam}.so)
grep -aq 'db/cut/cut_parameter_util\.cpp' "$sub/korvane/lib/libatomkit.so" ||
  { echo "libatomkit does not name db/cut/cut_parameter_util.cpp"; exit 1; }
if grep -aoE '[A-Za-z0-9_.-]+/(db/cut|db/periph_kfam|platform/src|platform/include|kcore/h)/[A-Za-z0-9_/]+\.(cpp|h)' \
     "${libraries[@]}" | sort -u | head -n 5 | grep .; then
  echo "the subproject's libraries name their sources by paths from outside the project's root"; exit 1
fi
