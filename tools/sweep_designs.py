#!/usr/bin/env python3
"""Mutation sweep of compiled designs through the library's back-end calls.

Each variant is a base project (the sample, a bundled test project or a generated
design) whose design file gets two or three random changes: names, locations,
parameters, terms, fan-outs, atom types of the family, direction bits, RAM flags and
geometry, boxes, the chip record. A variant the loader refuses is counted and dropped;
an accepted one must pass every call of the consumer program (equation files, dumps,
subgraph round trip, parameter lists, summaries) with exit status 0, within the time
limit and without a sanitizer report. Failures are kept, one directory each, with the
variant's design file and the program's output, grouped by their first line of trouble.

  sweep_designs.py --consumer BIN --out DIR [--variants N] [--seed S] [--jobs J]
                   [--timeout T] BASE_PROJECT...

A base project is a directory holding <name>.kpf and db/<name>.final.kdb.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

INI = "\n".join([
    "cut_generate_equation_files = on",
    "generate_html_equation_files = on",
    "dump_text_netlist_of_store_families = on",
    "cut_atom_dumper_use_name_ids = on",
    "cut_atom_dumper_show_partitions = on",
]) + "\n"

EXTREME_INTS = [0, 1, -1, 2, 7, 64, 255, 65535, 65536, 2**31 - 1, -2**31, 2**32 - 1]
ODD_NAMES = ["", "a|b", "x/../../y", "|", "a:b", "q[0]", "~", "a b", "\u00e9", "n" * 300]
BITS = ["CDB_ATOM_BITS_INPUT", "CDB_ATOM_BITS_OUTPUT", "CDB_ATOM_BITS_BIDIR", "CDB_ATOM_BITS_2"]


class Design:
    """A design file as its records; the atom records by position."""

    def __init__(self, text):
        self.records = [json.loads(line) for line in text.splitlines() if line.strip()]

    def atoms(self):
        return [r for r in self.records if "atom" in r]

    def ids(self):
        return [r["atom"] for r in self.atoms()]

    def text(self):
        return "".join(json.dumps(r) + "\n" for r in self.records)


def all_terms(atom, side):
    return atom.get(side, [])


def fanouts(design):
    """Every fan-out entry list with its owner."""
    for atom in design.atoms():
        for term in atom.get("out", []):
            if len(term) > 2 and isinstance(term[2], dict) and "fanout" in term[2]:
                yield atom, term[2]["fanout"]


def port_names(design, side):
    return sorted({t[0] for a in design.atoms() for t in a.get(side, []) if t})


def mutate_name(rng, d):
    atom = rng.choice(d.atoms())
    other = rng.choice(d.atoms()).get("name", "")
    atom["name"] = rng.choice([other, rng.choice(ODD_NAMES), atom.get("name", "") + "|x"])


def mutate_location(rng, d):
    atom = rng.choice(d.atoms())
    choice = rng.randrange(4)
    if choice == 0:
        atom.pop("location", None)
    elif choice == 1:
        other = rng.choice(d.atoms()).get("location")
        if other:
            atom["location"] = list(other)
    elif choice == 2:
        atom["location"] = [rng.choice([1, 4, 11, 12, 20, 25, 226, 262, 0, 999]), rng.randrange(0, 3000)]
    else:
        atom["location"] = [atom.get("location", [11, 0])[0], rng.choice([0, 1, 157, 158, 2**31 - 1])]


def mutate_parameter(rng, d):
    with_params = [a for a in d.atoms() if a.get("params")]
    if not with_params:
        return
    atom = rng.choice(with_params)
    key = rng.choice(sorted(atom["params"]))
    same_kind = [a["params"][key] for a in with_params if key in a["params"]]
    value = atom["params"][key]
    choice = rng.randrange(4)
    if choice == 0:
        del atom["params"][key]
    elif choice == 1 and isinstance(value, int) and not isinstance(value, bool):
        atom["params"][key] = rng.choice(EXTREME_INTS)
    elif choice == 2:
        atom["params"][key] = rng.choice(same_kind)
    else:
        # another key's value of the same JSON kind
        keys = [k for a in with_params for k, v in a["params"].items() if type(v) is type(value) and k != key]
        if keys:
            source = rng.choice([a for a in with_params if any(k in a["params"] for k in keys)])
            k = rng.choice([k for k in keys if k in source["params"]])
            atom["params"][key] = source["params"][k]


def mutate_term(rng, d):
    atom = rng.choice(d.atoms())
    side = rng.choice(["in", "out"])
    terms = atom.get(side)
    if not terms:
        return
    choice = rng.randrange(4)
    index = rng.randrange(len(terms))
    if choice == 0:
        del terms[index]
    elif choice == 1:
        terms.append(json.loads(json.dumps(terms[index])))
    elif choice == 2:
        names = port_names(d, side)
        terms[index][0] = rng.choice(names)
    else:
        terms[index][1] = rng.choice([0, 1, 3, 15, 31, 255])


def mutate_fanout(rng, d):
    lists = list(fanouts(d))
    if not lists:
        return
    owner, fan = rng.choice(lists)
    choice = rng.randrange(4)
    if choice == 0 and fan:
        del fan[rng.randrange(len(fan))]
    elif choice == 1 and fan:
        fan[rng.randrange(len(fan))][0] = rng.choice(d.ids())
    elif choice == 2:
        fan.append([owner["atom"], rng.choice(port_names(d, "in") or ["DB_DATA_A"]), 0])
    elif fan:
        fan[rng.randrange(len(fan))][1] = rng.choice(port_names(d, "in") or ["DB_DATA_A"])


def mutate_type(rng, d):
    types = sorted({a["type"] for a in d.atoms()})
    atom = rng.choice(d.atoms())
    atom["type"] = rng.choice(types)


def mutate_bits(rng, d):
    atom = rng.choice(d.atoms())
    atom["bits"] = rng.sample(BITS, rng.randrange(0, 3))


def mutate_ram(rng, d):
    rams = [a for a in d.atoms() if any("ram" in k for k in a.get("params", {}))]
    if not rams:
        return
    atom = rng.choice(rams)
    keys = [k for k in atom["params"] if "ram" in k or "width" in k or "depth" in k or "address" in k]
    key = rng.choice(keys)
    value = atom["params"][key]
    if isinstance(value, int) and not isinstance(value, bool):
        atom["params"][key] = rng.choice(EXTREME_INTS)
    elif isinstance(value, str) and value.startswith("93'h"):
        atom["params"][key] = "93'h" + "".join(rng.choice("0123456789abcdef") for _ in range(24))
    elif isinstance(value, str):
        atom["params"][key] = rng.choice(["off", "single_port", "arithmetic", "auto", "M20K", "MLAB"])
    else:
        del atom["params"][key]


def mutate_hierarchy(rng, d):
    atom = rng.choice(d.atoms())
    choice = rng.randrange(3)
    boxes = [a["atom"] for a in d.atoms() if a["type"] == "hier_blackbox"]
    if choice == 0:
        atom["hidden"] = True
    elif choice == 1 and boxes:
        atom["in_box"] = rng.choice(boxes)
    else:
        atom.pop("in_box", None)


def mutate_chip(rng, d):
    chips = [r for r in d.records if "chip" in r]
    if not chips:
        return
    chip = chips[0]
    key = rng.choice(["part", "user_family", "base_family", "chip"])
    chip[key] = rng.choice(["GENERIC", "", "DUS-D4-F484-C6", "WYV-A5-F484-C6", "Duskavel", "Wyvrel", "Kestramo"])


MUTATIONS = [mutate_name, mutate_location, mutate_parameter, mutate_term, mutate_fanout, mutate_type,
             mutate_bits, mutate_ram, mutate_hierarchy, mutate_chip]


def base_projects(paths):
    bases = []
    for path in paths:
        kpf = [f for f in os.listdir(path) if f.endswith(".kpf")]
        if not kpf:
            sys.exit(f"{path}: no project file")
        name = kpf[0][:-4]
        kdb = os.path.join(path, "db", f"{name}.final.kdb")
        with open(kdb, encoding="utf-8") as f:
            bases.append((path, name, f.read()))
    return bases


TROUBLE = re.compile(r"(ERROR: \w+Sanitizer.*|runtime error:.*|Internal Error.*|internal error.*|terminate called.*)")


def signature(status, output):
    if status is None:
        return "timeout"
    match = TROUBLE.search(output)
    line = match.group(1) if match else f"exit status {status}"
    return re.sub(r"0x[0-9a-f]+|\d+", "N", line)[:160]


def run_variant(args, base, number, seed):
    path, name, text = base
    rng = random.Random(seed)
    design = Design(text)
    changes = []
    for _ in range(rng.choice([2, 3])):
        mutation = rng.choice(MUTATIONS)
        mutation(rng, design)
        changes.append(mutation.__name__)
    work = tempfile.mkdtemp(prefix="sweep_")
    try:
        shutil.copytree(path, work, dirs_exist_ok=True)
        with open(os.path.join(work, "db", f"{name}.final.kdb"), "w", encoding="utf-8") as f:
            f.write(design.text())
        with open(os.path.join(work, "korvane.ini"), "w", encoding="utf-8") as f:
            f.write(INI)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=0",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        try:
            done = subprocess.run([args.consumer, name], cwd=work, env=env, capture_output=True,
                                  timeout=args.timeout, text=True, errors="replace")
            status, output = done.returncode, done.stdout + done.stderr
        except subprocess.TimeoutExpired as expired:
            status, output = None, (expired.stdout or b"").decode(errors="replace")
        if status == 1 and "cannot load the design" in output:
            return "refused", None
        trouble = status != 0 or TROUBLE.search(output)
        if not trouble:
            return "passed", None
        sig = signature(status, output)
        keep = os.path.join(args.out, f"{number:05d}")
        os.makedirs(keep, exist_ok=True)
        shutil.copy(os.path.join(work, "db", f"{name}.final.kdb"), keep)
        with open(os.path.join(keep, "run.txt"), "w", encoding="utf-8") as f:
            f.write(f"base {path}\nseed {seed}\nchanges {' '.join(changes)}\nstatus {status}\n\n{output}")
        return "failed", sig
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--consumer", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--variants", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("bases", nargs="+")
    args = parser.parse_args()
    args.consumer = os.path.abspath(args.consumer)
    os.makedirs(args.out, exist_ok=True)
    bases = base_projects(args.bases)
    counts = {"refused": 0, "passed": 0, "failed": 0}
    kinds = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run_variant, args, bases[n % len(bases)], n, args.seed * 1000003 + n)
                   for n in range(args.variants)]
        for number, future in enumerate(futures):
            outcome, sig = future.result()
            counts[outcome] += 1
            if sig:
                kinds.setdefault(sig, []).append(number)
    print(f"{args.variants} variants: {counts['refused']} refused by the loader, "
          f"{counts['passed']} passed every call, {counts['failed']} failed")
    for sig, numbers in sorted(kinds.items(), key=lambda kv: -len(kv[1])):
        print(f"{len(numbers):5d}  {sig}  (e.g. {args.out}/{numbers[0]:05d})")
    return 1 if counts["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
