#!/usr/bin/env python3
"""unreached_members_source_test.py <source dir>

No source of the library or the program names a generated member that INDEX.tsv says is
reached by nothing: no hand-written member calls one and no dispatch row leads to one.
Only the units generated from the data define them, and only the tests' member table
points to them; both are made at build time, outside the source tree."""
import re
import sys
from pathlib import Path

SOURCE_DIRS = ("db", "h", "atm", "kcore", "platform")
SUFFIXES = {".cpp", ".h", ".def", ".inc", ".txt", ".cmake", ".py"}
DATA_DIR = Path("db") / "cut" / "param_lists"


def unreached_members(source):
    rows = (source / DATA_DIR / "INDEX.tsv").read_text(encoding="utf-8").splitlines()[1:]
    return {fields[0] for fields in (row.split("\t") for row in rows) if fields[6] == "no"}


def library_sources(source):
    for top in SOURCE_DIRS:
        for path in sorted((source / top).rglob("*")):
            if path.is_file() and path.suffix in SUFFIXES and DATA_DIR not in path.relative_to(source).parents:
                yield path


def main():
    source = Path(sys.argv[1])
    members = unreached_members(source)
    word = re.compile(r"\bauto_visit_atom_\w+")
    failures, files = [], 0
    for path in library_sources(source):
        files += 1
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            failures += [f"{path.relative_to(source)}:{number}: names {name}, which nothing may reach"
                         for name in word.findall(line) if name in members]
    print("\n".join(failures) if failures else f"{len(members)} unreached members named in none of {files} files")
    return 1 if failures or not members else 0


if __name__ == "__main__":
    sys.exit(main())
