#!/usr/bin/env python3
"""generated_members_symbols_test.py <libatomkit> <generated lists dir> <vtable slots>

The generated lists' members in the shared library: every member of INDEX.tsv is
defined as a local text symbol and none is in the dynamic symbol table; the tests'
table of all members is not in the library; and the lister's virtual table has its
fixed number of slots, so no member became virtual.

Nothing calls or points to the members nothing reaches, so a link option that drops
unreferenced hidden functions (per-function sections with section garbage collection,
link-time optimisation) would remove them without a word; this check is what notices."""
import subprocess
import sys
from pathlib import Path

LISTER = "CUT_PARAMETER_UTIL_IMPL"


def nm(library, *options):
    """(kind, size or None, demangled name) of each symbol nm lists."""
    out = subprocess.run(["nm", "-C", "-S", *options, str(library)], check=True, capture_output=True,
                         text=True).stdout
    rows = []
    for line in out.splitlines():
        fields = line.split(" ", 3)
        if len(fields) == 4 and len(fields[2]) == 1:
            rows.append((fields[2], int(fields[1], 16), fields[3]))
        elif len(fields) >= 3 and len(fields[1]) == 1:
            rows.append((fields[1], None, " ".join(fields[2:])))
    return rows


def main():
    library, lists, slots = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    index = (lists / "INDEX.tsv").read_text(encoding="utf-8").splitlines()[1:]
    members = [f"{LISTER}::{row.split(chr(9))[0]}(CDB_ATOM_NODE*)" for row in index]
    symbols = nm(library)
    kinds = {}
    for kind, _, name in symbols:
        kinds.setdefault(name, set()).add(kind)
    dynamic = {name for _, _, name in nm(library, "-D", "--defined-only")}
    failures = []
    for member in members:
        if kinds.get(member) != {"t"}:
            failures.append(f"{member} is not a local text symbol (kinds {sorted(kinds.get(member, []))})")
        if member in dynamic:
            failures.append(f"{member} is exported")
    failures += [f"{name} is in the library" for name in kinds if "cut_parameter_util_generated_lists" in name]
    vtables = [size for _, size, name in symbols if name == f"vtable for {LISTER}"]
    # A virtual table: the offset to the top and the type information, then the slots.
    found = [size // 8 - 2 for size in vtables if size is not None]
    if found != [slots]:
        failures.append(f"the virtual table of {LISTER} has {found} slots, not {slots}")
    print("\n".join(failures) if failures else f"{len(members)} members local, none exported, {slots} virtual slots")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
