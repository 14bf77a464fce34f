#!/usr/bin/env python3
"""Expands the compact die rows of dev_die.def into the device catalogue's die tables.

Usage:
  gen_dev_die.py --data DIR --out DIR

Reads dev_die.def, dev_devices.def, dev_device_traits.def, dev_packages.def and
dev_parts.def from DIR and
writes into the output directory:
  dev_die_blocks.inc   DEV_DIE_BLOCK(device, gid, element, x, y, z, parent gid)
  dev_die_pads.inc     DEV_DIE_PAD(device, pad id, gid, x, y, z, bank, kind)
  dev_die_banks.inc    DEV_DIE_BANK(device, bank id, "name", transceiver 1/0)
  dev_package_pins.inc DEV_PACKAGE_PIN(device, package, pin, "ball", kind, pad or -1, bank or -1)
for every device, and the package pins of every device and package that a part pairs.
Pads take global ids 0 to pads-1, so a pin atom's location index is its pad's id;
the other place blocks follow. The build fails on a die that is not consistent.
"""
import argparse
import csv
import math
import os
import re
import sys

ROW_LETTERS = "ABCDEFGHJKLMNPRTUVWY"
CHANNEL_PADS = ("TX_P", "TX_N", "RX_P", "RX_N")
CHANNELS_PER_HSSI_BANK = 4
BLOCK_ELEMENTS = {"L": "LAB", "M": "MEDIUM_EAB", "D": "MAC", "T": "DSP_PRIME", "I": "IO_SITE",
                  "H": "HSSI_CHANNEL"}
TRAIT_HAS_UNOC = 64


def rows_of(path, macro):
    pattern = re.compile(r"^\s*%s\((.*)\)\s*$" % macro)
    rows = []
    with open(path) as f:
        for line in f:
            m = pattern.match(line)
            if m:
                rows.append(next(csv.reader([m.group(1)], skipinitialspace=True)))
    return rows


def fail(text):
    sys.exit("gen_dev_die.py: " + text)


def ball_name(index, columns):
    row = index // columns + 1
    name = ""
    while row > 0:
        row -= 1
        name = ROW_LETTERS[row % len(ROW_LETTERS)] + name
        row //= len(ROW_LETTERS)
    return name + str(index % columns + 1)


def io_bank_name(bank):
    return "%d%s" % (bank // 2 + 2, "AB"[bank % 2])


class DIE:
    def __init__(self, device, columns, rows, pads_per_site, pads_per_bank, unoc):
        if not columns or set(columns) - set(BLOCK_ELEMENTS):
            fail("device %d: bad columns %r" % (device, columns))
        if rows <= 0 or pads_per_site <= 0 or pads_per_bank <= 0:
            fail("device %d: sizes must be positive" % device)
        self.device = device
        self.pads = []    # (x, y, z, bank, kind)
        self.banks = []   # (name, transceiver)
        self.blocks = []  # (element, x, y, z, parent)
        io_pads = [(x, y, z) for x, c in enumerate(columns) if c == "I"
                   for y in range(rows) for z in range(pads_per_site)]
        for i, (x, y, z) in enumerate(io_pads):
            if i % pads_per_bank == 0:
                self.banks.append((io_bank_name(len(self.banks)), 0))
            self.pads.append((x, y, z, len(self.banks) - 1, "IO"))
        tiles = []
        for x, c in enumerate(columns):
            if c != "H":
                continue
            tiles.append(x)
            for y in range(rows):
                if y % CHANNELS_PER_HSSI_BANK == 0:
                    self.banks.append(("H%d%s" % (len(tiles), chr(ord("A") + y // 4)), 1))
                for z, kind in enumerate(CHANNEL_PADS):
                    self.pads.append((x, y, z, len(self.banks) - 1, kind))
        gid = len(self.pads)
        self.bank_gid = {}
        self.tile_gid = {}
        for x in tiles:
            self.blocks.append(("HSSI_TILE", x, 0, 0, -1))
            self.tile_gid[x] = gid
            gid += 1
        for b, (name, transceiver) in enumerate(self.banks):
            x = next(p[0] for p in self.pads if p[3] == b)
            parent = self.tile_gid[x] if transceiver else -1
            self.blocks.append(("HSSI_BANK" if transceiver else "IO_BANK", x, b, 0, parent))
            self.bank_gid[b] = gid
            gid += 1
        self.site_gid = {}
        for x, c in enumerate(columns):
            for y in range(rows):
                parent = -1
                if c in "IH":
                    first = next(p for p in self.pads if p[0] == x and p[1] == y)
                    parent = self.bank_gid[first[3]]
                self.blocks.append((BLOCK_ELEMENTS[c], x, y, 0, parent))
                self.site_gid[(x, y)] = gid
                gid += 1
        # On a die with a micro-NoC, each RAM column has a NoC initiator above its top row.
        if unoc:
            for x, c in enumerate(columns):
                if c == "M":
                    self.blocks.append(("NOC_INITIATOR", x, rows, 0, -1))

    def pad_parent(self, pad):
        return self.site_gid[(pad[0], pad[1])]


def pins_of(die, pins):
    columns = math.ceil(math.sqrt(pins))
    out = []
    next_pad = 0
    last_bank = die.pads[0][3] if die.pads else -1
    for index in range(pins):
        ball = ball_name(index, columns)
        if index % 8 == 7:
            kind = "GND" if (index // 8) % 2 == 0 or last_bank < 0 else "VCCIO"
            out.append((index, ball, kind, -1, last_bank if kind == "VCCIO" else -1))
        elif next_pad < len(die.pads):
            pad = die.pads[next_pad]
            out.append((index, ball, "USER", next_pad, pad[3]))
            last_bank = pad[3]
            next_pad += 1
        else:
            out.append((index, ball, "NC", -1, -1))
    return out


def write(path, lines):
    text = "// Generated by tools/gen_dev_die.py from platform/data/dev_die.def.\n" + "".join(lines)
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    data = lambda name: os.path.join(args.data, name)
    devices = {int(r[0]) for r in rows_of(data("dev_devices.def"), "DEV_DEVICE_ROW")}
    packages = {int(r[0]): int(r[3]) for r in rows_of(data("dev_packages.def"), "DEV_PACKAGE")}
    unoc = {int(r[0]) for r in rows_of(data("dev_device_traits.def"), "DEV_DEVICE_HAS_TRAIT")
            if int(r[1]) == TRAIT_HAS_UNOC}
    dies = {}
    for device, columns, rows, per_site, per_bank in rows_of(data("dev_die.def"), "DEV_DIE"):
        device = int(device)
        if device not in devices:
            fail("DEV_DIE of unknown device %d" % device)
        if device in dies:
            fail("two DEV_DIE rows for device %d" % device)
        dies[device] = DIE(device, columns, int(rows), int(per_site), int(per_bank), device in unoc)
    if devices - set(dies):
        fail("devices without a die: %s" % sorted(devices - set(dies)))
    blocks, pads, banks, pins = [], [], [], []
    for device in sorted(dies):
        die = dies[device]
        for pad_id, pad in enumerate(die.pads):
            x, y, z, bank, kind = pad
            pads.append("DEV_DIE_PAD(%d, %d, %d, %d, %d, %d, %d, %s)\n"
                        % (device, pad_id, pad_id, x, y, z, bank, kind))
            blocks.append("DEV_DIE_BLOCK(%d, %d, %s, %d, %d, %d, %d)\n"
                          % (device, pad_id, "IO_PAD" if kind == "IO" else "HSSI_PAD", x, y, z,
                             die.pad_parent(pad)))
        for gid, (element, x, y, z, parent) in enumerate(die.blocks, start=len(die.pads)):
            blocks.append("DEV_DIE_BLOCK(%d, %d, %s, %d, %d, %d, %d)\n"
                          % (device, gid, element, x, y, z, parent))
        for bank, (name, transceiver) in enumerate(die.banks):
            banks.append('DEV_DIE_BANK(%d, %d, "%s", %d)\n' % (device, bank, name, transceiver))
    pairs = set()
    for row in rows_of(data("dev_parts.def"), "DEV_PART"):
        device, package = int(row[3]), int(row[4])
        if device not in dies or package not in packages:
            fail("part %s names an unknown device or package" % row[2])
        pairs.add((device, package))
    for device, package in sorted(pairs):
        for index, ball, kind, pad, bank in pins_of(dies[device], packages[package]):
            pins.append('DEV_PACKAGE_PIN(%d, %d, %d, "%s", %s, %d, %d)\n'
                        % (device, package, index, ball, kind, pad, bank))
    os.makedirs(args.out, exist_ok=True)
    write(os.path.join(args.out, "dev_die_blocks.inc"), blocks)
    write(os.path.join(args.out, "dev_die_pads.inc"), pads)
    write(os.path.join(args.out, "dev_die_banks.inc"), banks)
    write(os.path.join(args.out, "dev_package_pins.inc"), pins)


if __name__ == "__main__":
    main()
