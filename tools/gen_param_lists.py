#!/usr/bin/env python3
"""Generates the parameter lister's generated lists from db/cut/param_lists.

Usage:
  gen_param_lists.py --lists DIR --kinds cga_kind.def --atom-types cdb_atom_type.def
                     --params cdb_atom_param.def [--visits cut_parameter_util_visits.def]
                     --header H --source CPP [--groups GROUP...] [--seam CPP]

DIR holds INDEX.tsv, one row per member, and one file <member>.tsv per member of rows
(position, kind, id, name, read). The header declares one member
auto_visit_atom_<word>(CDB_ATOM_NODE*) of CUT_PARAMETER_UTIL_IMPL per INDEX row, to be
included inside the class body. The source defines each member in straight-line form:
one call of its kind's reader per row, the name a string literal, an hdbid row read by
the lister's direct read. The seam, which only the test programs compile, is the table
of all members (cut_parameter_util_generated_lists) in INDEX order: no pointer to a
member is part of the library.

With --groups, the definitions are split into one unit per data group, the group's word
(`-` read as `_`) put for {group} in the source's path; every member's group must be one
of them. The units compile in parallel, and none holds more than one group's share.

The form was chosen by compiling the largest list (19,472 rows) alone, one job, GCC 12:
straight-line 13.8 s / 416 MB in Release, 5.3 s / 373 MB in Debug, 16.2 s / 380 MB with
the sanitizers (without their dynamic-type check of the member calls, which alone took over
222 s); a constant row table run by one loop 1.5 s / 125 MB, 1.6 s / 138 MB, 2.1 s /
150 MB, but one load-time relocation a row. All 312 unreached members in straight-line form
compile in 65 s in Release, and libatomkit grows by a projected 8.5 MB (table 10.3 MB).
Straight-line code keeps within the budget (bench/README.md), so it is the one form; one
unit of all members would take more than the 60 s one unit may, so the build splits them by
group. The readers are defined in the lister's own unit, so they stay out of line.

The data is checked before anything is written, and the first breach stops the run
naming the file and the row: the header rows; a file for every INDEX row and a row for
every file; positions 0 to n - 1; each name and each (kind, id) once in a file; the kind
groups in order; `direct` reads for hdbid rows only, never at position 0 (the direct read
makes no atom or list check of its own); the row count of INDEX; every id below its
kind's count; for a member with an atom type, the type and each (kind, id) a parameter of
it. With --visits, every CUT_PARAMETER_VISIT_LIST row must name a member of its own atom
type, and no dispatch row may name a member whose INDEX row says it is reached by nothing.
Rows are emitted as they stand: nothing is sorted, merged or dropped.
"""
import argparse
import collections
import os
import re
import sys

INDEX_HEADER = ["member", "atom_type", "atom_kind", "atom_type_word", "group", "entries", "reached"]
MEMBER_HEADER = ["position", "kind", "id", "name", "read"]
KIND_ORDER = ["bitvec", "bool", "enum", "hdbid", "int", "string", "time", "uint"]
DIRECT_KINDS = {"hdbid"}
MEMBER_PREFIX = "auto_visit_atom_"
WORD = re.compile(r"^[a-z0-9_]+$")
NUMBER = re.compile(r"^(0|[1-9][0-9]*)$")
ROW = re.compile(r"^(\w+)\((.*)\)\s*$")


class DataError(Exception):
    pass


def fail(where, message):
    raise DataError(f"{where}: {message}")


def def_rows(path, macro):
    """The arguments of each row of the macro in an X-macro table, with where it stands."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = ROW.match(line)
            if m and m.group(1) == macro:
                rows.append(([arg.strip() for arg in m.group(2).split(",")], f"{path}:{number}"))
    return rows


def read_tsv(path, header):
    """The rows of a tab-separated file after its header, each with its line number."""
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if not text.endswith("\n"):
        fail(f"{path}:1", "the file does not end with a line end")
    lines = text[:-1].split("\n")
    if lines[0].split("\t") != header:
        fail(f"{path}:1", "the header row is not " + "\\t".join(header))
    rows = []
    for number, line in enumerate(lines[1:], 2):
        fields = line.split("\t")
        if len(fields) != len(header):
            fail(f"{path}:{number}", f"the row has {len(fields)} fields, not {len(header)}")
        rows.append((number, fields))
    return rows


class CATALOGUE:
    """What the checks need of the platform's tables."""

    def __init__(self, a):
        self.id_enumeration = {}
        self.kind_count = {}
        for args, _ in def_rows(a.kinds, "CGA_KIND_ROW"):
            word = args[3].strip('"')
            self.id_enumeration[word] = args[1]
            self.kind_count[word] = int(args[2])
        missing = [kind for kind in KIND_ORDER if kind not in self.kind_count]
        if missing:
            fail(a.kinds, "no row for the kinds " + ", ".join(missing))
        self.type_enumerator = {}
        self.type_number = {}
        for args, _ in def_rows(a.atom_types, "CDB_ATOM_TYPE_ROW"):
            self.type_enumerator[int(args[0])] = args[1]
            self.type_number[args[1]] = int(args[0])
        self.params = set()
        for args, _ in def_rows(a.params, "CDB_ATOM_PARAM_ROW"):
            self.params.add((int(args[0]), args[1].lower(), int(args[2])))


def check_index_row(where, fields, catalogue, members):
    member, atom_type, atom_kind, word, group, entries, reached = fields
    if not WORD.match(word) or member != MEMBER_PREFIX + word:
        fail(where, f"the member {member!r} is not {MEMBER_PREFIX} and the atom type word {word!r}")
    if member in members:
        fail(where, f"the member {member} has a row already")
    if not NUMBER.match(entries):
        fail(where, f"the entries {entries!r} are not a number")
    if not group or reached not in ("yes", "no"):
        fail(where, "the group is empty or reached is neither yes nor no")
    if atom_type == "":
        if atom_kind != "":
            fail(where, "an atom kind without an atom type")
        return 0
    if not NUMBER.match(atom_type) or int(atom_type) not in catalogue.type_enumerator:
        fail(where, f"no atom type {atom_type}")
    if catalogue.type_enumerator[int(atom_type)] != f"CDB_ATOM_{atom_kind}_ENUM":
        fail(where, f"atom type {atom_type} is {catalogue.type_enumerator[int(atom_type)]}, not of kind {atom_kind}")
    return int(atom_type)


def check_member_row(where, fields, expected_position, catalogue, atom_type, seen, last_kind):
    position, kind, ident, name, read = fields
    if position != str(expected_position):
        fail(where, f"position {position} where {expected_position} belongs")
    if kind not in KIND_ORDER:
        fail(where, f"no kind {kind!r}")
    if KIND_ORDER.index(kind) < KIND_ORDER.index(last_kind):
        fail(where, f"a {kind} row after the {last_kind} rows")
    if read != ("direct" if kind in DIRECT_KINDS else "reader"):
        article = "an" if kind[0] in "aeiou" else "a"
        fail(where, f"{article} {kind} row read {read!r}; only hdbid rows are read direct")
    if read == "direct" and expected_position == 0:
        fail(where, "a direct read at position 0; it makes no atom or list check, so a reader row must come first")
    if not NUMBER.match(ident) or int(ident) >= catalogue.kind_count[kind]:
        fail(where, f"the {kind} id {ident} is not below the kind's count {catalogue.kind_count[kind]}")
    if not WORD.match(name):
        fail(where, f"the name {name!r} is not of lower-case letters, digits and _")
    for key, what in ((name, f"the name {name}"), ((kind, int(ident)), f"{kind} {ident}")):
        if key in seen:
            fail(where, f"{what} stands at line {seen[key]} already")
        seen[key] = where.rsplit(":", 1)[1]
    if atom_type and (atom_type, kind, int(ident)) not in catalogue.params:
        fail(where, f"{kind} {ident} is no parameter of atom type {atom_type}")
    return kind


def read_member(path, catalogue, atom_type):
    seen, last_kind, out = {}, KIND_ORDER[0], []
    for position, (number, fields) in enumerate(read_tsv(path, MEMBER_HEADER)):
        last_kind = check_member_row(f"{path}:{number}", fields, position, catalogue, atom_type, seen, last_kind)
        out.append((fields[1], catalogue.id_enumeration[fields[1]], int(fields[2]), fields[3]))
    return out


MEMBER = collections.namedtuple("MEMBER", "atom_type group reached rows")


def read_lists(a, catalogue):
    """The members in INDEX order, by name."""
    index = os.path.join(a.lists, "INDEX.tsv")
    members = {}
    for number, fields in read_tsv(index, INDEX_HEADER):
        atom_type = check_index_row(f"{index}:{number}", fields, catalogue, members)
        path = os.path.join(a.lists, fields[0] + ".tsv")
        if not os.path.isfile(path):
            fail(f"{index}:{number}", f"no file {path}")
        rows = read_member(path, catalogue, atom_type)
        if len(rows) != int(fields[5]):
            fail(f"{index}:{number}", f"{fields[0]} has {len(rows)} rows, where entries gives {fields[5]}")
        members[fields[0]] = MEMBER(atom_type, fields[4], fields[6] == "yes", rows)
    for name in sorted(os.listdir(a.lists)):
        if name != "INDEX.tsv" and name[:-len(".tsv")] not in members:
            fail(os.path.join(a.lists, name), f"the file has no row in {index}")
    return members


def check_reached(where, member, members, index):
    if member in members and not members[member].reached:
        fail(where, f"{member} is reached by nothing ({index} says reached no), so no dispatch row may name it")


def check_visits(path, members, catalogue, index):
    for args, where in def_rows(path, "CUT_PARAMETER_VISIT"):
        check_reached(where, args[1], members, index)
    for args, where in def_rows(path, "CUT_PARAMETER_VISIT_LIST"):
        enumerator, family, atom = args
        member = f"{MEMBER_PREFIX}{family}_{atom}"
        if member not in members:
            fail(where, f"no generated list {member}")
        atom_type = members[member].atom_type
        if atom_type == 0:
            fail(where, f"{member} has no atom type, so no wrapper and no dispatch row")
        check_reached(where, member, members, index)
        if catalogue.type_number.get(enumerator) != atom_type:
            fail(where, f"{member} is the list of atom type {atom_type}, not of {enumerator}")


def c_text(text):
    return '"' + text + '"'  # names are of letters, digits and _ only (checked)


GENERATED = "// Generated by tools/gen_param_lists.py from db/cut/param_lists: do not edit."


def header_text(members):
    lines = [GENERATED, "// Inside CUT_PARAMETER_UTIL_IMPL: one member per generated list."]
    lines += [f"void {member}(CDB_ATOM_NODE* atom);" for member in members]
    return "\n".join(lines) + "\n"


def read_call(kind, id_type, ident, name):
    """The statement of one row: its kind's reader, or the lister's direct hdbid read."""
    reader = "visit_generated_hdbid" if kind in DIRECT_KINDS else f"visit_atom_cga_{kind}_parameter"
    return f"  {reader}(atom, static_cast<{id_type}>({ident}), {c_text(name)});"


def source_text(members):
    out = [GENERATED, '#include "cut_parameter_util.h"']
    for member, list_ in members.items():
        out.append("")
        if not list_.rows:
            out.append(f"void CUT_PARAMETER_UTIL_IMPL::{member}(CDB_ATOM_NODE*) {{}}")
            continue
        out.append(f"void CUT_PARAMETER_UTIL_IMPL::{member}(CDB_ATOM_NODE* atom) {{")
        out += [read_call(*row) for row in list_.rows]
        out.append("}")
    return "\n".join(out) + "\n"


def seam_text(members):
    out = [GENERATED, '#include "cut_parameter_generated_lists.h"', "",
           "std::span<CUT_PARAMETER_GENERATED_LIST const> cut_parameter_util_generated_lists() {",
           "  static CUT_PARAMETER_GENERATED_LIST const lists[] = {"]
    for member, list_ in members.items():
        out.append(f"      {{{c_text(member)}, {list_.atom_type}, {c_text(list_.group)}, {len(list_.rows)}, "
                   f"&CUT_PARAMETER_UTIL_IMPL::{member}}},")
    out += ["  };", "  return lists;", "}"]
    return "\n".join(out) + "\n"


def group_word(group):
    return group.replace("-", "_")


def check_groups(members, groups, index):
    for member, list_ in members.items():
        if list_.group not in groups:
            fail(index, f"{member} is of the group {list_.group}, which no unit holds (--groups " + " ".join(groups) + ")")


def write_sources(pattern, members, groups):
    """One unit for all members, or with groups one unit per group."""
    if not groups:
        write(pattern, source_text(members))
        return
    for group in groups:
        share = {member: list_ for member, list_ in members.items() if list_.group == group}
        write(pattern.replace("{group}", group_word(group)), source_text(share))


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--lists", required=True)
    p.add_argument("--kinds", required=True)
    p.add_argument("--atom-types", required=True)
    p.add_argument("--params", required=True)
    p.add_argument("--visits")
    p.add_argument("--header", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--groups", nargs="+", default=[])
    p.add_argument("--seam")
    a = p.parse_args()
    try:
        catalogue = CATALOGUE(a)
        members = read_lists(a, catalogue)
        if a.visits:
            check_visits(a.visits, members, catalogue, os.path.join(a.lists, "INDEX.tsv"))
        if a.groups:
            check_groups(members, a.groups, os.path.join(a.lists, "INDEX.tsv"))
    except DataError as error:
        sys.exit(str(error))
    write(a.header, header_text(members))
    write_sources(a.source, members, a.groups)
    if a.seam:
        write(a.seam, seam_text(members))


if __name__ == "__main__":
    main()
