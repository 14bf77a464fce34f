#!/bin/bash
# What one generated parameter list costs the build: emits the list of one member of a
# data directory in the emitter's form (straight-line) and, with a second emitter, in
# another form, then compiles each unit alone, one job, in the Release, Debug and
# sanitizer configurations, and prints the compiler's processor time (user + sys), its
# peak resident memory, the object's section sizes and its relocations. The sanitizer
# configuration leaves out the dynamic-type check of member calls, as the build does for
# the generated unit.
#   bench/param_list_build_cost.sh <configured build tree> <visitors data dir> <member> <work dir>
#                                  [<other emitter> <the lister's header it was written for>]
# The build tree gives the generated platform headers (build at least kplatform in it).
set -euo pipefail
tree=$(realpath "$1"); data=$(realpath "$2"); member=$3; work=$4
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work/lists"; work=$(realpath "$work")
{ head -1 "$data/INDEX.tsv"; grep -P "^$member\t" "$data/INDEX.tsv"; } >"$work/lists/INDEX.tsv"
cp "$data/$member.tsv" "$work/lists/"
tables="--kinds $src/platform/data/cga_kind.def --atom-types $src/platform/data/cdb_atom_type.def
        --params $src/platform/data/cdb_atom_param.def"
declare -A emitters=([straight]="$src/tools/gen_param_lists.py")
if [ $# -ge 6 ]; then
  emitters[other]=$(realpath "$5")
  mkdir -p "$work/other" && cp "$6" "$work/other/cut_parameter_util.h"
fi
# shellcheck source=param_list_flags.sh
source "$src/bench/param_list_flags.sh"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for form in "${!emitters[@]}"; do
  dir=$work/$form; mkdir -p "$dir/atmgen"
  python3 "${emitters[$form]}" --lists "$work/lists" $tables \
    --header "$dir/atmgen/cut_parameter_util_impl_auto.h" --source "$dir/unit.cpp"
  for config in release debug sanitize; do
    /usr/bin/time -f "%U %S %M" -o "$dir/$config.time" \
      /usr/bin/c++ -I"$dir" $common ${configs[$config]} -c "$dir/unit.cpp" -o "$dir/$config.o"
    read -r user sys rss <"$dir/$config.time"
    sections=$(size -A -d "$dir/$config.o" | awk '
      $1 ~ /^\.text/ {text += $2} $1 ~ /^\.rodata/ {ro += $2} $1 ~ /^\.data\.rel\.ro/ {relro += $2}
      END {printf "text %d rodata %d data.rel.ro %d", text, ro, relro}')
    relocations=$(readelf -rW "$dir/$config.o" | grep -c '^[0-9a-f]\{16\} ')
    printf '%-8s %-8s cpu %6.1f s  peak %5d MB  %s  relocations %d  load %s\n' "$form" "$config" \
      "$(echo "$user + $sys" | bc)" $((rss / 1024)) "$sections" "$relocations" "$(cut -d' ' -f1 /proc/loadavg)"
  done
done
