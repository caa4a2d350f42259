#!/usr/bin/env python3
"""How the worker's bridge scales, measured on the worker binary; not run by
CI, and no test: it prints figures.

    python3 tools/bridge_scale.py names WORKER [--counts 10000,50000,100000]
    python3 tools/bridge_scale.py memory WORKER [--mib 64] [--shapes a,b,...]

names: one worker stores N distinct names, uses each in a call and deletes
each; the wall time from start to the last reply, every reply checked.

memory: for each line shape, a fresh worker gets one line of about the given
size, then ":ping", then the end of its input; the worker's peak resident
memory (VmHWM, read once it has answered) against the line's length. Each
shape's reply is checked to be one line, and the worker must answer
"=pong" and end with status 0.
"""

import argparse
import os
import subprocess
import sys
import threading
import time

SEP = b"\x1f"
MIB = 1 << 20

BODY = b"((0,0),(0,0),Left 1,(0,0))"
STATIC = b"((0,0),Left 1,(0,0))"


def repeat_to(unit, size, head=b"", tail=b""):
    """head + unit repeated + tail, about `size` bytes in all."""
    count = max(1, (size - len(head) - len(tail)) // len(unit))
    return head + unit * count + tail


def bodies_list(size, body):
    items = repeat_to(body + b",", size - 2)
    return b"[" + items[:-1] + b"]"


# name -> (what it is, the line of about `size` bytes)
SHAPES = {
    "nested_parens": ("call argument (1,(1,(1,... never closed",
                      lambda n: repeat_to(b"(1,", n, b"update_objects\x1f1\x1f1\x1f[]\x1f")),
    "nested_alternatives": ("call argument Right (Right (Right (...",
                            lambda n: repeat_to(b"Right (", n, b"check_collision\x1f1\x1f", b"\x1f1")),
    "open_parens": ("call argument ((((... never closed",
                    lambda n: repeat_to(b"(", n, b"check_collision\x1f1\x1f", b"\x1f1")),
    "separators_call": ("a call line of separators only",
                        lambda n: SEP * n),
    "separators_control": ("a control line of separators only",
                           lambda n: b":" + SEP * (n - 1)),
    "tiny_numbers_list": ("call argument [1,1,1,...]",
                          lambda n: repeat_to(b"1,", n, b"update_objects\x1f1\x1f1\x1f[]\x1f[", b"1]")),
    "tiny_numbers_tuple": ("call argument (1,1,1,...)",
                           lambda n: repeat_to(b"1,", n, b"check_collision\x1f1\x1f(", b"1)\x1f1")),
    "long_number": ("call argument of one number token of many digits",
                    lambda n: repeat_to(b"7", n, b"check_collision\x1f", b"\x1f1\x1f1")),
    "white_space": ("call argument of Unicode white space around a number",
                    lambda n: repeat_to(b"\xe3\x80\x80 ", n, b"check_collision\x1f", b"1\x1f1\x1f1")),
    # The failing argument comes after the list: once one has failed, a
    # literal is no longer read.
    "many_bodies": ("call with a valid list of tiny bodies, a later argument failing",
                    lambda n: b"is_on_ground\x1f1\x1f[]\x1f" + bodies_list(n - 25, BODY) + b"\x1fx"),
    "many_statics": ("call with a valid list of tiny static bodies, a later argument failing",
                     lambda n: b"update_objects\x1f1\x1f1\x1f" + bodies_list(n - 25, STATIC) + b"\x1fx"),
    "store_bodies": ("a :store of a list of tiny bodies",
                     lambda n: b":store\x1fb\x1f" + bodies_list(n - 9, BODY)),
    "long_name_call": ("call naming an unknown function of non-ASCII and CRs",
                       lambda n: repeat_to(b"\r\xc3\xa9\xf0\x9f\x98\x80", n)),
    "long_name_reference": ("reference to an unknown stored name of control characters",
                            lambda n: repeat_to(b"\x01", n, b"check_collision\x1f@", b"\x1f1\x1f1")),
    "long_name_store": ("a :store whose name is half the line",
                        lambda n: b":store\x1f" + b"n" * (n // 2) + SEP + b"1" * (n // 2)),
}


def peak_kib(pid):
    """The process's peak resident memory so far (VmHWM), in KiB. Read while
    it runs: the rusage of a child also counts what this script held when it
    forked the child."""
    with open("/proc/%d/status" % pid) as status:
        for row in status:
            if row.startswith("VmHWM:"):
                return int(row.split()[1])
    raise RuntimeError("no VmHWM for %d" % pid)


def drive(worker, data, replies):
    """Runs a fresh worker on `data`, which must get `replies` reply lines;
    once they are in, reads the worker's peak memory, then ends its input.
    (stdout, stderr, status, peak KiB)."""
    proc = subprocess.Popen([worker], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, bufsize=0)
    err = []
    reader = threading.Thread(target=lambda: err.append(proc.stderr.read()))
    reader.start()

    def write():
        try:
            proc.stdin.write(data)
        except BrokenPipeError:
            pass
    writer = threading.Thread(target=write)
    writer.start()
    out = bytearray()
    fd = proc.stdout.fileno()
    while out.count(b"\n") < replies:
        chunk = os.read(fd, 1 << 20)
        if not chunk:
            break
        out += chunk
    peak = peak_kib(proc.pid) if proc.poll() is None else 0
    writer.join()
    proc.stdin.close()
    out += proc.stdout.read()
    reader.join()
    proc.wait()
    return bytes(out), err[0], proc.returncode, peak


def memory(args):
    names = args.shapes.split(",") if args.shapes else list(SHAPES)
    size = int(args.mib * MIB)
    _, _, _, idle_kib = drive(args.worker, b":ping\n", 1)
    print("worker at rest: %.1f MiB peak" % (idle_kib / 1024))
    print("%-22s %10s %10s %7s  %s" % ("shape", "line MiB", "peak MiB", "x line", "reply"))
    failed = False
    for name in names:
        what, make = SHAPES[name]
        line = make(size)
        out, err, status, peak_kib = drive(args.worker, line + b"\n:ping\n", 2)
        replies = out.split(b"\n")
        ok = status == 0 and not err and len(replies) == 3 and replies[1] == b"=pong" \
            and replies[2] == b""
        failed |= not ok
        peak = peak_kib / 1024
        length = len(line) / MIB
        shown = replies[0][:40].decode("utf-8", "replace").encode("unicode_escape").decode()
        print("%-22s %10.1f %10.1f %7.2f  %s%s" % (name, length, peak, peak / length, shown,
                                                    "" if ok else "   FAILED: status %d, %r"
                                                    % (status, err[:200])))
        sys.stdout.flush()
    return 1 if failed else 0


def names(args):
    failed = False
    for count in (int(c) for c in args.counts.split(",")):
        lines = []
        for i in range(count):
            lines.append(b":store\x1fname%07d\x1f0.5" % i)
        for i in range(count):
            lines.append(b"update_objects\x1f@name%07d\x1f@name%07d\x1f[]\x1f[]" % (i, i))
        for i in range(count):
            lines.append(b":delete\x1fname%07d" % i)
        lines.append(b"update_objects\x1f@name0000000\x1f0\x1f[]\x1f[]")
        data = b"\n".join(lines) + b"\n"
        start = time.monotonic()
        out, err, status, peak_kib = drive(args.worker, data, 3 * count + 1)
        seconds = time.monotonic() - start
        expected = (b"=ok\n" * count + b"=[]\n" * count + b"=ok\n" * count
                    + b'!argument 0: no stored value named "name0000000"\n')
        ok = out == expected and not err and status == 0
        failed |= not ok
        print("%7d names stored, used, deleted: %8.2f s, peak %.1f MiB%s"
              % (count, seconds, peak_kib / 1024, "" if ok else "   FAILED"))
        sys.stdout.flush()
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    p = sub.add_parser("names")
    p.add_argument("worker")
    p.add_argument("--counts", default="10000,50000,100000")
    p.set_defaults(run=names)
    p = sub.add_parser("memory")
    p.add_argument("worker")
    p.add_argument("--mib", type=float, default=64)
    p.add_argument("--shapes", default="", help="comma-separated; default all: "
                   + ",".join(SHAPES))
    p.set_defaults(run=memory)
    args = parser.parse_args()
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
