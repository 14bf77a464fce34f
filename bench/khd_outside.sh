#!/usr/bin/env bash
# Loads and an export seen from outside: for each size, a synthetic project is written,
# loaded again and again by korvane_cdb in a fresh process, then exported in another.
#   bench/khd_outside.sh <build dir> [atoms...]     (default 100000 1000000)
# LOADS gives the loads a process makes (default 20).
set -euo pipefail
build=${1:?build directory}
shift
sizes=("${@:-100000 1000000}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/khd_outside_XXXXXX)
trap 'rm -rf "$work"' EXIT
for atoms in ${sizes[*]}; do
  project=$work/p$atoms
  mkdir -p "$project"
  printf 'REVISION = "bench"\n' >"$project/bench.kpf"
  "$build/bin/khd_generate_design" "$project" bench "$atoms" >/dev/null
  echo "$atoms atoms:"
  "$build/bin/korvane_cdb" -t "$here/khd_outside.tcl" "$project/bench" bench "$atoms" loads "${LOADS:-20}"
  "$build/bin/korvane_cdb" -t "$here/khd_outside.tcl" "$project/bench" bench "$atoms" export "$work/export.kexp"
  rm -f "$work/export.kexp"
done
