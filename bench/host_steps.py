"""Whole update_objects requests as the host makes them, through pipes.

For each scene in bench/scenes, runs the 60-step run that its file starts:
sends the scene's request line, then 59 times the same line with the body list
of the previous reply as its last field, each line written only after the
previous reply has been read. A step's time runs from the write of its line to
the arrival of its whole reply; building the next line is not counted. Prints
the mean step over all timed steps of all runs, the worst step (the median
over the runs of each run's slowest step) and the median step; given several
build folders, their runs alternate and the ratios against the first are
printed. Compare with bench_update (the
same steps of update_list in process) and bench_call (decoding, the whole
call and writing, in process).

    python3 bench/host_steps.py [build-dir ...] [--runs R] [--scene NAME ...]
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
    parser.add_argument("builds", nargs="*", default=["build"],
                        help="build folders; with several, their runs alternate")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scene", action="append")
    parser.add_argument("--scene-file", action="append", default=[],
                        help="a scene file outside bench/scenes")
    args = parser.parse_args()
    workers = [os.path.join(b, "app", "worker") for b in args.builds]
    scenes = sorted(glob.glob(os.path.join(here, "scenes", "*.txt")))
    if args.scene:
        scenes = [s for s in scenes if os.path.basename(s)[:-4] in args.scene]
    elif args.scene_file:
        scenes = []
    scenes += args.scene_file
    for path in scenes:
        with open(path, "rb") as f:
            first_line = f.read().rstrip(b"\r\n")
        times = [[] for _ in workers]
        worst = [[] for _ in workers]
        replies = set()
        # Alternating the builds run by run spreads the machine's noise over all.
        for _ in range(args.runs):
            for w, worker in enumerate(workers):
                step_times, last = run_scene(worker, first_line)
                times[w] += step_times
                worst[w].append(max(step_times))
                replies.add(last)
        if len(replies) != 1:
            raise SystemExit("%s: runs or builds disagree" % path)
        name = os.path.basename(path)[:-4]
        for w, build in enumerate(args.builds):
            # The worst step of each run, then the median of those: one stall
            # of the machine should not decide the figure.
            print("%-12s %-24s mean %11.1f us, worst %11.1f us, median %10.1f us "
                  "(%d runs of %d steps)"
                  % (name, build, statistics.mean(times[w]) * 1e6,
                     statistics.median(worst[w]) * 1e6,
                     statistics.median(times[w]) * 1e6, args.runs, STEPS))
        if len(workers) > 1:
            base_mean = statistics.mean(times[0])
            base_worst = statistics.median(worst[0])
            for w in range(1, len(workers)):
                print("%-12s %-24s mean %.2fx, worst %.2fx faster than %s"
                      % (name, args.builds[w], base_mean / statistics.mean(times[w]),
                         base_worst / statistics.median(worst[w]), args.builds[0]))
        sys.stdout.flush()


if __name__ == "__main__":
    sys.exit(main())
