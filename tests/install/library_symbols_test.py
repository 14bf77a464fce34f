#!/usr/bin/env python3
"""library_symbols_test.py <source dir> <libatomkit> <libkplatform> <libatomkit's object files>...

Checks what the shared libraries export: every namespace-scope function a public
header (h/) declares and a library defines is in that library's dynamic symbol
table, and so is every member of a public class that libatomkit's objects define
out of line; no function or class of the library's own headers (db/cut/) is, but for
those a private header marks CUT_EXPORT; and every class libatomkit exports a symbol
of is declared by an installed header (h/, kcore/h/, platform/include/)."""
import re
import subprocess
import sys
from pathlib import Path

# A declaration that starts at the first column: [macro] type name(...
DECLARATION = re.compile(r"^(?:CUT_EXPORT |CUT_INTERNAL_API )?(?!(?:inline|static|template|constexpr|typedef|using|"
                         r"return|friend|extern \"C\"|class|struct|enum|namespace)\b)[A-Za-z_][\w:<>,*& ]*[ *&]"
                         r"(~?[A-Za-z_]\w*)\(")
CLASS = re.compile(r"^(?:class|struct) (?:CUT_EXPORT |CUT_INTERNAL_API )?([A-Z_][A-Z0-9_]*)\b(?!;)")


def declared(headers, skip_exported=False):
    """The functions declared (not defined) at namespace scope, and the classes; with
    skip_exported, those not marked CUT_EXPORT."""
    functions, classes = set(), set()
    for header in headers:
        lines = header.read_text().splitlines()
        for i, line in enumerate(lines):
            match = DECLARATION.match(line)
            if match and not (skip_exported and line.startswith("CUT_EXPORT ")):
                statement = line
                j = i
                while not re.search(r"[;{]\s*(//.*)?$", statement) and j + 1 < len(lines):
                    j += 1
                    statement += " " + lines[j].strip()
                if re.search(r";\s*(//.*)?$", statement) and "=" not in statement.split("(")[0]:
                    functions.add(match.group(1))
            match = CLASS.match(line)
            if match and not line.rstrip().endswith(";") and not (skip_exported and " CUT_EXPORT " in line):
                classes.add(match.group(1))
    return functions, classes


def symbols(files, dynamic=False, kinds=None):
    """The demangled names nm lists as defined, of the given symbol kinds if any."""
    command = ["nm", "--defined-only", "-C"] + (["-D"] if dynamic else []) + [str(f) for f in files]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    rows = [line.split(" ", 2) for line in out.splitlines() if line.count(" ") >= 2]
    return [name for _, kind, name in rows if kinds is None or kind in kinds]


def function_names(names):
    found = set()
    for name in names:
        match = re.match(r"^(?:[\w:]+::)?(~?\w+)\(", name)
        if match:
            found.add(match.group(1))
    return found


# A symbol of a class: its member, or its vtable, type information or VTT.
CLASS_SYMBOL = re.compile(r"^(?:(?:vtable|typeinfo|typeinfo name|VTT) for )?([A-Z_][A-Z0-9_]*)(?:<[^>]*>)?::|"
                          r"^(?:vtable|typeinfo|typeinfo name|VTT) for ([A-Z_][A-Z0-9_]*)$")


def exported_classes(names):
    found = set()
    for name in names:
        match = CLASS_SYMBOL.match(name)
        if match:
            found.add(match.group(1) or match.group(2))
    return found


def main():
    source = Path(sys.argv[1])
    public, public_classes = declared(sorted((source / "h").glob("*.h")))
    internal, internal_classes = declared(sorted((source / "db" / "cut").glob("*.h")), skip_exported=True)
    internal -= public
    failures = []
    libraries = [Path(sys.argv[2]), Path(sys.argv[3])]
    for library in libraries:
        defined = function_names(symbols([library]))
        exported_names = symbols([library], dynamic=True)
        exported = function_names(exported_names)
        for name in sorted((public & defined) - exported):
            failures.append(f"{library.name} hides {name}, which a public header declares")
        for name in sorted(internal & exported):
            failures.append(f"{library.name} exports {name}, which is internal to the library")
        for cls in sorted(internal_classes):
            if any(name.startswith(cls + "::") for name in exported_names):
                failures.append(f"{library.name} exports members of {cls}, which is internal to the library")
    # Every class libatomkit exports a symbol of is a class of an installed header.
    installed_classes = set(public_classes)
    for headers in [sorted((source / "kcore" / "h").glob("*.h")),
                    sorted((source / "platform" / "include").rglob("*.h"))]:
        installed_classes |= declared(headers)[1]
    for cls in sorted(exported_classes(symbols([libraries[0]], dynamic=True)) - installed_classes):
        failures.append(f"{libraries[0].name} exports members of {cls}, which no installed header declares")
    # Out-of-line members are the strong text symbols of the objects; inline ones are weak.
    exported = set(symbols([libraries[0]], dynamic=True))
    for name in sorted(set(symbols(sys.argv[4:], kinds="T") if sys.argv[4:] else []) - exported):
        match = re.match(r"^([A-Z_][A-Z0-9_]*)::", name)
        if match and match.group(1) in public_classes:
            failures.append(f"{libraries[0].name} hides {name}, a member of a public class")
    print("\n".join(failures) if failures else "the libraries export what the public headers declare")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
