#!/usr/bin/env bash
# install_test.sh <build dir> <sample project dir>
# Installs the build into a scratch prefix and runs the sample's main job with the
# installed program, from a directory outside the build tree.
set -euo pipefail
build="$1" sample="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mkdir -p "$scratch/project"
cp -r "$sample/." "$scratch/project/"
cd "$scratch/project"
cdb="$scratch/prefix/bin/korvane_cdb"
for lib in libkplatform.so libatomkit.so; do
  [[ -f $scratch/prefix/lib/$lib ]] || { echo "$lib is not installed"; exit 1; }
done
cp sample.ksf sample.ksf.before
"$cdb" sample --back_annotate=pin_device
if cmp -s sample.ksf sample.ksf.before; then echo "back-annotation changed no settings"; exit 1; fi
"$cdb" sample --update_mif
echo "the installed program ran the main job"
