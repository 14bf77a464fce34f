#!/usr/bin/env bash
# Every action of korvane_cdb on the sample, under an address-space limit from 1 GiB down
# to where the dynamic loader itself cannot map the program: each run ends with status 0,
# or 1 and the message that the run ends for want of memory, never an abort.
#   address_limit_test.sh <bin dir> <sample project dir>
set -u
cdb="$1/korvane_cdb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A project with the export files the imports read, written without a limit.
cp -r "$2" "$work/base"
(cd "$work/base" && "$cdb" sample --export_design >/dev/null && "$cdb" sample --export_block=rom >/dev/null) ||
  { echo "cannot prepare the project"; exit 1; }

actions=(
  "--update_mif" "--back_annotate=pin_device" "--back_annotate" "--export_design" "--import_design"
  "--export_block=rom" "--export_block=rom --name_obfuscation" "--export_block=rom --export_pr_static_block"
  "--import_block=rom" "--convert_partition" "--extract_metadata"
)
failures=0
loader_failed=0
# Runs every action under the limit (KiB) on a fresh copy of the project.
run_actions_under() {
  local limit=$1 project="$work/$1" action output status
  cp -r "$work/base" "$project"
  for action in "${actions[@]}"; do
    # shellcheck disable=SC2086  # an action of two options is two words
    output=$(cd "$project" && ulimit -v "$limit" && "$cdb" sample $action 2>&1)
    status=$?
    if [[ $status -eq 127 && $output == *"error while loading shared libraries"* ]]; then
      loader_failed=1
      continue
    fi
    if [[ $status -eq 0 ]] || [[ $status -eq 1 && $output == *"The run ends: there is not enough memory for "* &&
      $(grep -c "The run ends" <<<"$output") -eq 1 ]]; then
      continue
    fi
    echo "ulimit -v $limit, korvane_cdb sample $action: status $status"
    echo "$output" | tail -5
    failures=$((failures + 1))
  done
  rm -rf "$project"
}

# KiB: coarse from 1 GiB, finer where the runs begin to fall short (threads and the
# thread pool's start), then in 3 MiB steps down to where the loader fails.
limits=(1048576 786432 524288 393216)
for ((limit = 335872; limit > 204800; limit -= 10240)); do limits+=("$limit"); done
for ((limit = 204800; limit >= 65536; limit -= 3072)); do limits+=("$limit"); done
lowest=0
for limit in "${limits[@]}"; do
  run_actions_under "$limit"
  [[ $loader_failed -eq 1 ]] && lowest=$limit && break
done
# The last 3 MiB above the loader's failure in half-MiB steps, where each allocation of a
# small file or a message is the one that fails; wherever the program's layout puts them.
if [[ $loader_failed -eq 1 ]]; then
  for ((limit = lowest + 512; limit < lowest + 3072; limit += 512)); do run_actions_under "$limit"; done
fi
if [[ $loader_failed -eq 0 ]]; then
  echo "the dynamic loader mapped the program under every limit: take the lowest lower"
  failures=$((failures + 1))
fi
exit $((failures > 0))
