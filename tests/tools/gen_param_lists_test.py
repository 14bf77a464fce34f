#!/usr/bin/env python3
"""gen_param_lists_test.py <source dir> <fixture dir>

The generated lists' emitter on copies of data: the fixture's member without an atom
type and with ids that have no name rows is generated, and no dispatch row may lead to
it; each breach of the data format, in the fixture or in a copy of the project's data,
stops the run naming the file and the row."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE, FIXTURE = (os.path.abspath(arg) for arg in sys.argv[1:3])
TOOL = os.path.join(SOURCE, "tools", "gen_param_lists.py")
PROJECT_LISTS = os.path.join(SOURCE, "db", "cut", "param_lists")
DATA = os.path.join(SOURCE, "platform", "data")
HBMC = "auto_visit_atom_kestramo_ke8_30_hbmc.tsv"
DDIO = "auto_visit_atom_kestramo_ddio_in.tsv"
UNNAMED = "auto_visit_atom_fixture_unnamed.tsv"


def emit(lists, out, visits=None, groups=None, source="auto.cpp"):
    command = [sys.executable, TOOL, "--lists", lists, "--kinds", os.path.join(DATA, "cga_kind.def"),
               "--atom-types", os.path.join(DATA, "cdb_atom_type.def"),
               "--params", os.path.join(DATA, "cdb_atom_param.def"),
               "--header", os.path.join(out, "auto.h"), "--source", os.path.join(out, source),
               "--seam", os.path.join(out, "seam.cpp")]
    if visits:
        command += ["--visits", visits]
    if groups:
        command += ["--groups"] + groups
    return subprocess.run(command, capture_output=True, text=True)


def edit_line(path, number, edit):
    """Replaces line `number` (1-based) of the file with edit(fields)."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    lines[number - 1] = "\t".join(edit(lines[number - 1].split("\t")))
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines))


def set_field(index, value):
    return lambda fields: fields[:index] + [value] + fields[index + 1:]


def swap_rows(path, first, second):
    """Swaps two rows of a member file, each keeping its position."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = [line.split("\t") for line in f.read().split("\n")]
    a, b = lines[first - 1], lines[second - 1]
    lines[first - 1], lines[second - 1] = a[:1] + b[1:], b[:1] + a[1:]
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join("\t".join(line) for line in lines))


def remove(path):
    os.remove(path)


# (what the copy shows, the data copied, its edit in the copied directory, the message
# expected: a pattern after "<file>:<row>: ")
FAULTS = [
    ("a name repeated", "project", lambda d: edit_line(os.path.join(d, DDIO), 4, set_field(3, "async_mode")),
     DDIO + r":4: the name async_mode stands at line 3 already"),
    ("a (kind, id) repeated", "project", lambda d: edit_line(os.path.join(d, DDIO), 4, set_field(2, "92")),
     DDIO + r":4: enum 92 stands at line 3 already"),
    ("a kind out of its group", "project", lambda d: swap_rows(os.path.join(d, DDIO), 2, 3),
     DDIO + r":3: a bool row after the enum rows"),
    ("a position out of order", "project", lambda d: edit_line(os.path.join(d, HBMC), 101, set_field(0, "7")),
     HBMC + r":101: position 7 where 99 belongs"),
    ("a row count other than INDEX's", "project",
     lambda d: edit_line(os.path.join(d, "INDEX.tsv"), 5, set_field(5, "4")),
     r"INDEX.tsv:5: auto_visit_atom_kestramo_ddio_in has 3 rows, where entries gives 4"),
    ("an id that is no parameter of the atom type", "project",
     lambda d: edit_line(os.path.join(d, DDIO), 2, set_field(2, "238")),
     DDIO + r":2: bool 238 is no parameter of atom type 68"),
    ("an atom type that does not exist", "project",
     lambda d: edit_line(os.path.join(d, "INDEX.tsv"), 5, set_field(1, "999")), r"INDEX.tsv:5: no atom type 999"),
    ("an INDEX row without its file", "project", lambda d: remove(os.path.join(d, DDIO)),
     r"INDEX.tsv:5: no file .*" + DDIO),
    ("a file without its INDEX row", "project", lambda d: shutil.copy(os.path.join(d, DDIO), os.path.join(d, "x.tsv")),
     r"x.tsv: the file has no row in"),
    ("a header row changed", "project", lambda d: edit_line(os.path.join(d, DDIO), 1, set_field(4, "how")),
     DDIO + r":1: the header row is not"),
    ("a direct read of a kind other than hdbid", "fixture",
     lambda d: edit_line(os.path.join(d, UNNAMED), 3, set_field(4, "direct")), UNNAMED + r":3: an enum row read 'direct'; only hdbid rows are read direct"),
    ("an id at its kind's count", "fixture", lambda d: edit_line(os.path.join(d, UNNAMED), 2, set_field(2, "1261")),
     UNNAMED + r":2: the bool id 1261 is not below the kind's count 1261"),
    ("a direct read at position 0", "fixture",
     lambda d: edit_line(os.path.join(d, UNNAMED), 2, lambda f: [f[0], "hdbid", "5", "logical_name_id", "direct"]),
     UNNAMED + r":2: a direct read at position 0; it makes no atom or list check, so a reader row must come first"),
    ("a name that is no identifier", "fixture", lambda d: edit_line(os.path.join(d, UNNAMED), 2, set_field(3, 'a"b')),
     UNNAMED + r":2: the name 'a\"b' is not"),
]


class GenParamListsTest(unittest.TestCase):
    def copy(self, which):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        lists = os.path.join(work, "lists")
        shutil.copytree(PROJECT_LISTS if which == "project" else os.path.join(FIXTURE, "lists"), lists)
        return work, lists

    def test_a_member_without_an_atom_type_is_generated_without_a_wrapper(self):
        work, lists = self.copy("fixture")
        result = emit(lists, work)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(work, "auto.h"), encoding="utf-8") as f:
            self.assertIn("void auto_visit_atom_fixture_unnamed(CDB_ATOM_NODE* atom);", f.read())
        with open(os.path.join(work, "auto.cpp"), encoding="utf-8") as f:
            source = f.read()
        self.assertIn("void CUT_PARAMETER_UTIL_IMPL::auto_visit_atom_fixture_unnamed(CDB_ATOM_NODE* atom) {\n"
                      '  visit_atom_cga_bool_parameter(atom, static_cast<CGA_BOOL_DATA_ENUM>(1260), "x_flag");\n'
                      '  visit_atom_cga_enum_parameter(atom, static_cast<CGA_ENUM_DATA_ENUM>(7), "x_first");\n'
                      '  visit_atom_cga_enum_parameter(atom, static_cast<CGA_ENUM_DATA_ENUM>(20), "x_second");\n}\n', source)
        self.assertNotIn("auto_visit_atom_fixture_unnamed,", source)
        with open(os.path.join(work, "seam.cpp"), encoding="utf-8") as f:
            self.assertIn('{"auto_visit_atom_fixture_unnamed", 0, "unreferenced-1", 3, '
                          '&CUT_PARAMETER_UTIL_IMPL::auto_visit_atom_fixture_unnamed},', f.read())
        refused = emit(lists, work, os.path.join(FIXTURE, "untyped_visits.def"))
        self.assertNotEqual(refused.returncode, 0)
        self.assertRegex(refused.stderr, r"untyped_visits.def:7: auto_visit_atom_fixture_unnamed has no atom type")

    def test_a_dispatch_row_naming_an_unreached_member_stops_naming_the_row(self):
        work, lists = self.copy("project")
        index = os.path.join(lists, "INDEX.tsv")
        with open(index, encoding="utf-8") as f:
            number = next(n for n, line in enumerate(f, 1) if line.startswith("auto_visit_atom_wyvrel_clk_select\t"))
        edit_line(index, number, set_field(6, "no"))
        visits = os.path.join(SOURCE, "db", "cut", "cut_parameter_util_visits.def")
        with open(visits, encoding="utf-8") as f:
            row = next(n for n, line in enumerate(f, 1) if line.startswith("CUT_PARAMETER_VISIT_LIST(") and "clk_select)" in line
                       and "wyvrel" in line)
        result = emit(lists, work, visits)
        self.assertNotEqual(result.returncode, 0)
        self.assertRegex(result.stderr, "^" + re.escape(f"{visits}:{row}: auto_visit_atom_wyvrel_clk_select is reached by nothing ({index} says reached no)"))
        self.assertFalse(os.path.exists(os.path.join(work, "auto.cpp")))

        work, lists = self.copy("fixture")
        member_row = os.path.join(FIXTURE, "member_visits.def")
        result = emit(lists, work, member_row)
        self.assertNotEqual(result.returncode, 0)
        self.assertRegex(result.stderr, "^" + re.escape(f"{member_row}:6: auto_visit_atom_fixture_unnamed is reached by nothing"))

    def test_the_projects_data_passes(self):
        work, lists = self.copy("project")
        visits = os.path.join(SOURCE, "db", "cut", "cut_parameter_util_visits.def")
        result = emit(lists, work, visits)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_groups_split_the_members_into_one_unit_each(self):
        work, lists = self.copy("project")
        with open(os.path.join(lists, "INDEX.tsv"), encoding="utf-8") as f:
            groups = list(dict.fromkeys(line.split("\t")[4] for line in f.read().splitlines()[1:]))
        result = emit(lists, work, groups=groups, source="auto_{group}.cpp")
        self.assertEqual(result.returncode, 0, result.stderr)
        units = {}
        for group in groups:
            with open(os.path.join(work, "auto_" + group.replace("-", "_") + ".cpp"), encoding="utf-8") as f:
                units[group] = f.read()
        for member, group in (("auto_visit_atom_kestramo_ddio_in", "reached"),
                              ("auto_visit_atom_duskavel_io_obuf", "unreferenced-1")):
            holders = [g for g, text in units.items() if f"CUT_PARAMETER_UTIL_IMPL::{member}(" in text]
            self.assertEqual(holders, [group], member)

        refused = emit(lists, work, groups=groups[:-1], source="other_{group}.cpp")
        self.assertNotEqual(refused.returncode, 0)
        self.assertRegex(refused.stderr, re.escape(os.path.join(lists, "INDEX.tsv")) +
                         r": auto_visit_atom_\w+ is of the group " + re.escape(groups[-1]) + ", which no unit holds")
        self.assertFalse(os.path.exists(os.path.join(work, "other_reached.cpp")))

    def test_each_breach_stops_naming_the_file_and_the_row(self):
        for what, which, edit, message in FAULTS:
            with self.subTest(what):
                work, lists = self.copy(which)
                edit(lists)
                result = emit(lists, work)
                self.assertNotEqual(result.returncode, 0)
                self.assertRegex(result.stderr, re.compile("^" + re.escape(lists) + "/" + message, re.M))
                self.assertFalse(os.path.exists(os.path.join(work, "auto.cpp")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
