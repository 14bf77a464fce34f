#!/bin/bash
# What the generated parameter lists cost the build as the build makes them: emits the
# project's data into one unit per data group, as the build does, compiles every unit
# alone, one job each (up to <jobs> at once), in the Release, Debug and sanitizer
# configurations, and prints each unit's compiler processor time (user + sys) and peak
# resident memory, and each configuration's total. The sanitizer configuration leaves out
# the dynamic-type check of member calls, as the build does for these units.
#   bench/param_list_units_cost.sh <configured build tree> <work dir> [<jobs>]
# The build tree gives the generated platform headers (build at least kplatform in it).
set -euo pipefail
tree=$(realpath "$1"); mkdir -p "$2"; work=$(realpath "$2"); jobs=${3:-4}
src=$(cd "$(dirname "$0")/.." && pwd)
lists=$src/db/cut/param_lists
groups=$(cut -f5 "$lists/INDEX.tsv" | tail -n +2 | awk '!seen[$0]++')
mkdir -p "$work/atmgen"
# shellcheck disable=SC2086
python3 "$src/tools/gen_param_lists.py" --lists "$lists" --kinds "$src/platform/data/cga_kind.def" \
  --atom-types "$src/platform/data/cdb_atom_type.def" --params "$src/platform/data/cdb_atom_param.def" \
  --header "$work/atmgen/cut_parameter_util_impl_auto.h" --source "$work/unit_{group}.cpp" --groups $groups
# shellcheck source=param_list_flags.sh
source "$src/bench/param_list_flags.sh"
common="-I$work $common"
compile() {  # <config> <unit word>
  local flags=${configs[$1]}
  # shellcheck disable=SC2086
  /usr/bin/time -f "%U %S %M" -o "$work/$2.$1.time" \
    /usr/bin/c++ $common $flags -c "$work/unit_$2.cpp" -o "$work/$2.$1.o"
}
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for config in release debug sanitize; do
  for group in $groups; do
    word=${group//-/_}
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    compile "$config" "$word" &
  done
  wait
  total=0
  for group in $groups; do
    word=${group//-/_}
    read -r user sys rss <"$work/$word.$config.time"
    cpu=$(echo "$user + $sys" | bc)
    total=$(echo "$total + $cpu" | bc)
    printf '%-8s %-16s rows %6d  cpu %6.1f s  peak %5d MB\n' "$config" "$group" \
      "$(awk -F'\t' -v g="$group" '$5 == g {n += $6} END {print n + 0}' "$lists/INDEX.tsv")" "$cpu" $((rss / 1024))
  done
  printf '%-8s %-16s cpu %6.1f s in all\n' "$config" "all units" "$total"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
