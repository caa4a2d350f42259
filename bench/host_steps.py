"""Whole update_objects requests as the host makes them, through pipes.

For each scene in bench/scenes, runs the 60-step run that its file starts:
sends the scene's request line, then 59 times the same line with the body list
of the previous reply as its last field, each line written only after the
previous reply has been read. A step's time runs from the write of its line to
the arrival of its whole reply; building the next line is not counted. Prints
the median and the mean over all timed steps of all runs. Compare with bench_update (the
same steps of update_list in process) and bench_call (decoding, the whole
call and writing, in process).

    python3 bench/host_steps.py [build-dir] [--runs R] [--scene NAME ...]
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import time

SEP = b"\x1f"
STEPS = 60


def read_reply(fd, pending):
    """The next reply line without its LF; `pending` keeps what follows it."""
    while True:
        end = pending.find(b"\n")
        if end >= 0:
            reply = bytes(pending[:end])
            del pending[:end + 1]
            return reply
        # Not much more than a reply: CPython allocates the whole size per read.
        chunk = os.read(fd, 1 << 16)
        if not chunk:
            raise SystemExit("worker closed its output")
        pending += chunk


def run_scene(worker, first_line):
    """The seconds of each step of one 60-step run, and the last reply."""
    fields = first_line.split(SEP)
    head = SEP.join(fields[:-1]) + SEP
    proc = subprocess.Popen([worker], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            bufsize=0)
    out_fd, in_fd = proc.stdout.fileno(), proc.stdin.fileno()
    pending = bytearray()
    request = first_line + b"\n"
    times = []
    for _ in range(STEPS):
        start = time.perf_counter()
        view = memoryview(request)
        while view:  # a long line may take several writes
            view = view[os.write(in_fd, view):]
        reply = read_reply(out_fd, pending)
        times.append(time.perf_counter() - start)
        if not reply.startswith(b"=["):
            raise SystemExit("error reply: %r" % reply[:200])
        request = head + reply[1:] + b"\n"
    proc.stdin.close()
    proc.wait()
    proc.stdout.close()
    return times, reply


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scene", action="append")
    args = parser.parse_args()
    worker = os.path.join(args.build, "app", "worker")
    scenes = sorted(glob.glob(os.path.join(here, "scenes", "*.txt")))
    if args.scene:
        scenes = [s for s in scenes if os.path.basename(s)[:-4] in args.scene]
    for path in scenes:
        with open(path, "rb") as f:
            first_line = f.read().rstrip(b"\r\n")
        times, replies = [], set()
        for _ in range(args.runs):
            step_times, last = run_scene(worker, first_line)
            times += step_times
            replies.add(last)
        if len(replies) != 1:
            raise SystemExit("%s: runs disagree" % path)
        print("%-12s median %10.1f us, mean %10.1f us per step (%d runs of %d steps; "
              "last reply %d bytes)"
              % (os.path.basename(path)[:-4], statistics.median(times) * 1e6,
                 statistics.mean(times) * 1e6, args.runs, STEPS, len(last)))


if __name__ == "__main__":
    sys.exit(main())
