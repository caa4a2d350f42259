#!/usr/bin/env python3
"""Writes requests.txt: a fixed set of request lines for the check that every
build of the worker answers with the same bytes.

    python3 tests/determinism/make_requests.py

The lines cover the three functions over all shapes (circles and boxes that
move; circles, boxes and rotated boxes that stand), resting and fast bodies,
piles that collide among themselves, odd time steps and values (0, negative,
NaN, infinities, subnormals, -0), stored values, control commands and bad
lines. A fixed seed makes the output the same on every run; the file is
committed, so a change of generator shows in review as a change of the set.
"""

import os
import random

SEP = "\x1f"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "requests.txt")

ODD = ["0", "-0", "NaN", "-NaN", "Infinity", "-Infinity", "1e-45", "1.1754944e-38",
       "3.4028235e38", "1e39", "0x10", "0b101", "0o17", "16777217", "0.1",
       "1.000000059604644775390625", "1.00000005960464477539062500001"]


def num(rng, lo, hi, odd=0.0):
    if rng.random() < odd:
        return rng.choice(ODD)
    x = rng.uniform(lo, hi)
    # Whole numbers and halves make exact touches; the rest are arbitrary.
    kind = rng.random()
    if kind < 0.25:
        x = round(x * 2) / 2
    elif kind < 0.5:
        x = round(x, 2)
    return repr(x)


def vec(rng, lo, hi, odd=0.0):
    return "(%s,%s)" % (num(rng, lo, hi, odd), num(rng, lo, hi, odd))


def material(rng, odd=0.0):
    return "(%s,%s)" % (num(rng, 0, 1.2, odd), num(rng, 0, 1.2, odd))


def body_shape(rng, odd=0.0):
    if rng.random() < 0.5:
        return "Left " + num(rng, 0.2, 1.5, odd)
    return "Right (%s,%s)" % (num(rng, 0.3, 2.5, odd), num(rng, 0.3, 2.5, odd))


def static_shape(rng, odd=0.0):
    k = rng.random()
    if k < 0.3:
        return "Left " + num(rng, 0.5, 4, odd)
    if k < 0.6:
        return "Right (Left (%s,%s))" % (num(rng, 1, 20, odd), num(rng, 0.5, 4, odd))
    return "Right (Right (%s,%s,%s))" % (num(rng, 1, 20, odd), num(rng, 0.5, 4, odd),
                                         num(rng, -180, 180, odd))


def body(rng, spread=10.0, speed=8.0, odd=0.0):
    return "(%s,%s,%s,%s)" % (vec(rng, -spread, spread, odd), vec(rng, -speed, speed, odd),
                              body_shape(rng, odd), material(rng, odd))


def static(rng, spread=10.0, odd=0.0):
    return "(%s,%s,%s)" % (vec(rng, -spread, spread, odd), static_shape(rng, odd),
                           material(rng, odd))


def level(rng):
    """A floor and walls, and a few obstacles inside."""
    parts = ["((0,10),Right (Left (40,2)),(0.8,0.1))",
             "((-20,0),Right (Left (2,40)),(0.5,0.5))",
             "((20,0),Right (Left (2,40)),(0.5,0.5))"]
    parts += [static(rng, 8.0) for _ in range(rng.randint(0, 4))]
    return "[" + ",".join(parts) + "]"


def pile(rng, n):
    """n bodies packed closely above the floor: they overlap and collide."""
    out = []
    for k in range(n):
        row, col = divmod(k, 8)
        x = -4 + col * 1.05 + rng.uniform(-0.1, 0.1)
        y = 8.4 - row * 1.05 + rng.uniform(-0.1, 0.1)
        out.append("((%r,%r),(%s,%s),%s,%s)" % (round(x, 3), round(y, 3), num(rng, -3, 3),
                                              num(rng, -3, 6), body_shape(rng), material(rng)))
    return "[" + ",".join(out) + "]"


def line(*fields):
    return SEP.join(fields)


def main():
    rng = random.Random(20261231)
    dts = ["0.016666666666666666", "0.016666666666666666", "0.1", "0.5", "0", "-0.016",
           "NaN", "Infinity", "1e-45"]
    lines = []

    # update_objects: piles and scattered bodies in a level, odd values now and then.
    for i in range(120):
        dt = dts[i % len(dts)] if i % 3 == 0 else "0.016666666666666666"
        g = rng.choice(["9.81", "9.81", "0", "-9.81", "100"])
        if i % 2 == 0:
            bodies = pile(rng, rng.randint(1, 16))
        else:
            odd = 0.05 if i % 5 == 1 else 0.0
            bodies = "[" + ",".join(body(rng, 9.0, 12.0, odd)
                                    for _ in range(rng.randint(0, 10))) + "]"
        lines.append(line("update_objects", dt, g, level(rng), bodies))

    # check_collision: every static shape against both body shapes, near and far.
    for i in range(110):
        odd = 0.05 if i % 7 == 0 else 0.0
        limit = rng.choice(["1", "0.5", "10", "Infinity", "0", "NaN", num(rng, 0, 3)])
        lines.append(line("check_collision", limit, static(rng, 4.0, odd),
                          body(rng, 6.0, 10.0, odd)))

    # is_on_ground: bodies resting on the floor, on other bodies, and floating.
    for i in range(80):
        statics = level(rng)
        others = pile(rng, rng.randint(0, 6)) if i % 2 else "[]"
        y = rng.choice(["8.5", "8.4", "8.0", "7.5", num(rng, 0, 9)])
        tested = "((%s,%s),(%s,%s),%s,%s)" % (num(rng, -4, 4), y, num(rng, -2, 2),
                                               num(rng, -2, 2), body_shape(rng), material(rng))
        lines.append(line("is_on_ground", rng.choice(["0.01", "0.1", "0.5", "1", "0", "NaN"]),
                          statics, others, tested))

    # Stored values used by calls, replaced, deleted and cleared.
    stored = [
        ":store" + SEP + "lvl" + SEP + level(rng),
        ":store" + SEP + "dt" + SEP + "0.016666666666666666",
        ":store" + SEP + "g" + SEP + " 9.81 ",
        ":store" + SEP + "pile" + SEP + pile(rng, 12),
        line("update_objects", "@dt", "@g", "@lvl", "@pile"),
        line("update_objects", "@dt", "@dt", "@lvl", "@pile"),
        line("is_on_ground", "@dt", "@lvl", "@pile", body(rng)),
        line("check_collision", "@g", static(rng, 3.0), body(rng, 3.0)),
        ":store" + SEP + "pile" + SEP + pile(rng, 5),
        line("update_objects", "@dt", "@g", "@lvl", "@pile"),
        line("update_objects", "@g", "@g", "@lvl", "@lvl"),
        ":delete" + SEP + "lvl",
        line("update_objects", "@dt", "@g", "@lvl", "@pile"),
        ":store" + SEP + "" + SEP + "[]",
        line("update_objects", "@dt", "@g", "@", "@"),
        ":clear",
        line("update_objects", "@dt", "@g", "[]", "[]"),
    ]
    lines += stored

    # Control commands and bad lines; none ends the worker.
    lines += [":ping", ":PING", ":ping" + SEP, ":", ":delete", ":store" + SEP + "a",
              ":clear" + SEP + "x", ":a\rb", "update_objects", "update_objects" + SEP,
              "Check_collision" + SEP + "1", "check_collision ", SEP, " :ping",
              line("check_collision", "x", "y", "z"),
              line("update_objects", "1", "2", "[]", "[((0,0),(0,0),Left 1,(1,1)),]"),
              line("is_on_ground", "1", "[]", "[]", "((0,0),(0,0),Left1,(1,1))"),
              "\ufeff:ping", "caf\u00e9" + SEP + "\u2603", "update_objects\r", ""]
    lines.append(":ping")

    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        for text in lines:
            f.write(text + "\n")


if __name__ == "__main__":
    main()
