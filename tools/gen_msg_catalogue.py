#!/usr/bin/env python3
"""Generates message-catalogue constructors and id registration tables from a
catalogue TSV (one row per message; see the catalogue's README).

Usage:
  gen_msg_catalogue.py --tsv FILE --module NAME --header OUT.h --source OUT.cpp
                       --array PREFIX [--wordings FILE] [--include NAME]
                       [--api MACRO --api-include HEADER] [--snaw-init]
                       [--instance-builder FUNCTION --instance-include HEADER]

Rows with a text get a constructor; rows without one get a constructor only when
a wording is given for them (--wordings: TSV of key and text) or, with
--gist-wordings, from their gist. Every row is registered.

--api puts MACRO (from --api-include) before every declaration of the header.
--snaw-init sets the naming library's process-wide flag at load, after the memory
tag and before the id registration. Rows whose first argument is an instance name
are built by --instance-builder (instance, id, level, literal, values...).
"""
import argparse
import csv
import sys

TYPE_CODES = {"E": 0, "I": 1, "W": 2}
RESULT = {"E": "MSG_E", "I": "MSG_I", "W": "MSG_W"}
BUILDER = {"E": "msg_build_error", "I": "msg_build_info", "W": "msg_build_warning"}
PARAM = {
    "string": ("std::string const&", "{}.c_str()"),
    "int": ("int", "{}"),
    "unsigned_int": ("unsigned int", "{}"),
    "unsigned_long_long": ("unsigned long long", "{}"),
}
INSTANCE = "instance_name"


def unescape(field):
    out, i = [], 0
    while i < len(field):
        c = field[i]
        if c == "\\" and i + 1 < len(field):
            out.append({"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}.get(field[i + 1], field[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def c_literal(text):
    body = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")
    body = body.replace("\r", "\\r")
    return '"' + body + '"'


def read_rows(path, module):
    with open(path, newline="", encoding="utf-8") as f:
        reader = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
        header = next(reader)
        for fields in reader:
            row = {k: unescape(v) for k, v in zip(header, fields)}
            if row["module"] == module:
                yield row


def read_wordings(path):
    if not path:
        return {}
    with open(path, newline="", encoding="utf-8") as f:
        return {k: unescape(v) for k, v in csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)}


def text_of(row, wordings, gist_wordings):
    if row["full"] == "1":
        return row["text"]
    key = row["type"] + "::" + row["key"]
    if key in wordings:
        return wordings[key]
    if gist_wordings and row.get("gist"):
        gist = row["gist"]
        return gist[0].upper() + gist[1:]
    return None


def kinds(row):
    return [k for k in row["args"].split(",") if k] if row["args"] else []


def is_per_instance(row):
    return row.get("per_instance") == "1" and kinds(row)[:1] == [INSTANCE]


def params(row):
    return [PARAM[k] for k in kinds(row) if k != INSTANCE]


def signature(row, ns):
    decl = [f"{t} a{i + 1}" for i, (t, _) in enumerate(params(row))]
    if is_per_instance(row):
        decl.insert(0, "HDB_INSTANCE_NAME const* instance")
    return f"{RESULT[row['type']]}* {ns}{row['key']}({', '.join(decl)})"


def call(row, module, text, builder):
    literal = c_literal(f"{text}/{row['type']}{module}_{row['key']}")
    level = row["level"] if row["level"] else "-1"
    values = "".join(", " + fmt.format(f"a{i + 1}") for i, (_, fmt) in enumerate(params(row)))
    if is_per_instance(row):
        return f"  return {builder}(instance, {row['id']}, {level}, {literal}{values});"
    return f"  return {BUILDER[row['type']]}({row['id']}, {level}, {literal}{values});"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tsv", required=True)
    ap.add_argument("--module", required=True)
    ap.add_argument("--header", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--array", required=True)
    ap.add_argument("--include", required=True)
    ap.add_argument("--wordings")
    ap.add_argument("--gist-wordings", action="store_true")
    ap.add_argument("--debug-module", required=True)
    ap.add_argument("--mem-tag", required=True)
    ap.add_argument("--api", default="")
    ap.add_argument("--api-include")
    ap.add_argument("--snaw-init", action="store_true")
    ap.add_argument("--instance-builder")
    ap.add_argument("--instance-include")
    a = ap.parse_args()
    api = a.api + " " if a.api else ""

    rows = list(read_rows(a.tsv, a.module))
    wordings = read_wordings(a.wordings)
    ns = "MSG_" + a.module
    built = [(r, text_of(r, wordings, a.gist_wordings)) for r in rows]
    built = [(r, t) for r, t in built if t is not None]
    per_instance = any(is_per_instance(r) for r, _ in built)
    if per_instance and not a.instance_builder:
        sys.exit(f"{a.module}: per-instance rows need --instance-builder")

    h = ["// Generated by tools/gen_msg_catalogue.py from the message catalogue; do not edit.",
         "#pragma once", "#include <cstdarg>", "#include <string>", "", '#include "msg/msg_post.h"']
    if a.api_include:
        h.append(f'#include "{a.api_include}"')
    h.append("")
    if per_instance:
        h += ["class HDB_INSTANCE_NAME;", ""]
    h += [f"namespace {ns} {{",
          f"{api}MSG_D* DEBUG_MSG(MSG_D_LEVEL level, char const* format, ...);",
          f"{api}MSG_D* DEBUG_MSG(char const* format, ...);"]
    for letter in "EIW":
        entries = [r for r, _ in built if r["type"] == letter]
        if not entries:
            continue
        h.append(f"namespace {letter} {{")
        h += [api + signature(r, "") + ";" for r in entries]
        h.append(f"}}  // namespace {letter}")
    h += [f"}}  // namespace {ns}", ""]

    includes = ['#include "mem/mem_initializer.h"', '#include "msg/msg_index.h"']
    if a.snaw_init:
        includes.append('#include "snaw/cdb_snaw.h"')
    if per_instance:
        includes.append(f'#include "{a.instance_include}"')
    s = ["// Generated by tools/gen_msg_catalogue.py from the message catalogue; do not edit.",
         f'#include "{a.include}"', "", "#include <iterator>", ""] + includes + ["",
         f"namespace {ns} {{",
         f'MSG_DEFINE_DEBUG_MSG("{a.debug_module}")', ""]
    for r, text in built:
        s.append(signature(r, f"{r['type']}::") + " {")
        s.append(call(r, a.module, text, a.instance_builder))
        s.append("}")
    s.append(f"}}  // namespace {ns}")
    s += ["", "namespace {",
          f'MEM_INITIALIZER const l_mem_initializer("{a.mem_tag}");']
    if a.snaw_init:
        s.append("[[maybe_unused]] bool const l_snaw_flag_set = (cdb_snaw_init_using_ddm(), true);")
    s += [
          f"unsigned const {a.array}_ids[] = {{"]
    s += [f"    {r['id']}," for r in rows]
    s += ["};", f"MSG_POST_TYPE const {a.array}_id_types[] = {{"]
    s += [f"    MSG_POST_TYPE({TYPE_CODES[r['type']]})," for r in rows]
    s += ["};",
          f"static_assert(std::size({a.array}_ids) == std::size({a.array}_id_types));",
          f"MSG_ID_REGISTRAR const {a.array}_id_registrar({a.array}_ids, {a.array}_id_types,",
          f"                                              std::size({a.array}_ids));",
          "}  // namespace", ""]

    with open(a.header, "w", encoding="utf-8") as f:
        f.write("\n".join(h))
    with open(a.source, "w", encoding="utf-8") as f:
        f.write("\n".join(s))
    print(f"{a.module}: {len(rows)} registered, {len(built)} constructors", file=sys.stderr)


if __name__ == "__main__":
    main()
