#!/usr/bin/env python3
"""def_style_test.py <source dir>

Checks that every checked-in X-macro table (*.def) keeps the one table style: each
row macro the file expands has a default (#ifndef M / #define M(...) / #endif) before
its first row, so an includer defines only the macros it needs, and the file ends by
undefining it (#undef M after its last row), so no includer has to clean up."""
import re
import sys
from pathlib import Path

ROW = re.compile(r"^\s*([A-Z][A-Z0-9_]*)\s*\(")
IFNDEF = re.compile(r"^\s*#\s*ifndef\s+([A-Za-z_]\w*)\s*$")
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)\s*\(")
ENDIF = re.compile(r"^\s*#\s*endif\b")
UNDEF = re.compile(r"^\s*#\s*undef\s+([A-Za-z_]\w*)\s*$")


def continued(lines, i):
    """The index of the last physical line of the logical line starting at i."""
    while lines[i].rstrip().endswith("\\") and i + 1 < len(lines):
        i += 1
    return i


def style_faults(text):
    """The faults of one table's text, as (line number, message) pairs."""
    lines = text.splitlines()
    defaults, undefs, rows = {}, {}, {}
    i = 0
    while i < len(lines):
        ifndef = IFNDEF.match(lines[i])
        if ifndef and i + 1 < len(lines):
            define = DEFINE.match(lines[i + 1])
            end = continued(lines, i + 1) + 1
            if define and define.group(1) == ifndef.group(1) and end < len(lines) and ENDIF.match(lines[end]):
                defaults.setdefault(define.group(1), i + 1)
                i = end + 1
                continue
        undef = UNDEF.match(lines[i])
        if undef:
            undefs[undef.group(1)] = i + 1
        elif not lines[i].lstrip().startswith(("#", "//")):
            row = ROW.match(lines[i])
            if row:
                first, _ = rows.get(row.group(1), (i + 1, 0))
                rows[row.group(1)] = (first, i + 1)
        i = continued(lines, i) + 1
    faults = []
    if not rows:
        faults.append((1, "expands no row macro"))
    for macro, (first, last) in sorted(rows.items(), key=lambda item: item[1]):
        if defaults.get(macro, first + 1) > first:
            faults.append((first, f"{macro} has no default (#ifndef/#define/#endif) before its first row"))
        if undefs.get(macro, 0) < last:
            faults.append((last, f"{macro} is not undefined (#undef) after its last row"))
    return faults


def checked_in_tables(source):
    """The .def files of the source tree, relative to it; build trees (any directory
    holding a CMakeCache.txt) and hidden directories are not part of it."""
    found = []
    stack = [source]
    while stack:
        directory = stack.pop()
        if directory != source and ((directory / "CMakeCache.txt").exists() or directory.name.startswith(".")):
            continue
        for entry in directory.iterdir():
            if entry.is_dir() and not entry.is_symlink():
                stack.append(entry)
            elif entry.suffix == ".def":
                found.append(str(entry.relative_to(source)))
    return sorted(found)


def main():
    source = Path(sys.argv[1])
    files = checked_in_tables(source)
    if not files:
        print("no .def file found", file=sys.stderr)
        return 1
    bad = 0
    for name in files:
        for line, message in style_faults((source / name).read_text()):
            print(f"{name}:{line}: {message}")
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
