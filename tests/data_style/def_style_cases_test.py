#!/usr/bin/env python3
"""def_style_cases_test.py: the table-style check finds the faults it is meant to
find, and only those, on small tables."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from def_style_test import style_faults  # noqa: E402

DEFAULT = "#ifndef ROW\n#define ROW(...)\n#endif\n"

# (what the table shows, its text, the faults expected as (line, macro named))
CASES = [
    ("a table in style", DEFAULT + "ROW(1, A)\nROW(2, B)\n#undef ROW\n", []),
    ("a multi-line default", "#ifndef ROW\n#define ROW(a, \\\n            b)\n#endif\nROW(1, A)\n#undef ROW\n", []),
    ("no default", "// ROW(n, NAME)\nROW(1, A)\n#undef ROW\n", [(2, "ROW")]),
    ("a default after the first row", "ROW(1, A)\n" + DEFAULT + "ROW(2, B)\n#undef ROW\n", [(1, "ROW")]),
    ("a required macro, no default", "#ifndef ROW\n#error \"define ROW\"\n#endif\nROW(1, A)\n#undef ROW\n",
     [(4, "ROW")]),
    ("no #undef", DEFAULT + "ROW(1, A)\n", [(4, "ROW")]),
    ("an #undef before the last row", DEFAULT + "ROW(1, A)\n#undef ROW\nROW(2, B)\n", [(6, "ROW")]),
    ("a second row macro without either", DEFAULT + "ROW(1, A)\nRANGE(0, 2)\n#undef ROW\n",
     [(5, "RANGE"), (5, "RANGE")]),
    ("a commented-out row is no row", DEFAULT + "// OTHER(1)\nROW(1, A)\n#undef ROW\n", []),
    ("no rows at all", "// nothing\n", [(1, None)]),
]


def main():
    failed = 0
    for title, text, expected in CASES:
        got = [(line, next((word for word in message.split() if word.isupper() and word.isidentifier()), None))
               for line, message in style_faults(text)]
        if got != expected:
            print(f"{title}: expected {expected}, got {got}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
