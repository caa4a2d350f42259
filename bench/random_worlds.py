"""Large random worlds of the kinds hosts send, stepped through pipes by two or
more builds in turn, every reply compared byte for byte.

A faster search on the scenes of bench/scenes can still be slower on worlds it
was not tuned for; this benchmark shows that per kind. Each world is drawn
from a seed of its own (the kind, its parameters and --seed), so that every
run and every build gets the same request. A run of a world starts a fresh
worker and sends the world's request line, then for each further step the same
line with the body list of the previous reply as its last field, as a host
does; a step's time runs from the write of its line to the arrival of its
whole reply. The runs of the builds alternate (A B A B ...), so that the
machine's noise falls on all alike. Every reply of every run and build must be
the same bytes as the first one seen for that world and step: a difference
stops the benchmark with the kind, world, step, builds and the first differing
bytes.

Per world and build it prints the mean step (over every step of every run),
the worst step (the median over the runs of each run's slowest step), the sum
(the step times of one run, mean over the runs), the speed against the first
build (its time over this one's: above 1 is faster) and the worker's peak
resident memory; then a table of the same per kind, over all of its worlds.

A run stops early once its steps have taken --cap seconds, and a step still
running at twice the cap ends its worker; the world's figures then cover the
steps that every run of every build completed, and the output says so.

Kinds run by default, their worlds as bodies at a time step, 15 steps a run
unless said otherwise:
  cloud        100 at 0.25, 600 at 1/120, 1,200 at 0.1: open space, no static
               body, mixed circles and boxes (sizes over a factor of ten)
               flying at up to 20 units a second
  pile         200 at 0.25, 700 at 1/60, 1,200 at 0.1: mixed sizes in rows on
               a floor between two walls, three of them wild (a NaN or
               infinite velocity or position part, a huge or a tiny size)
  pit          100 at 1/30, 500 at 0.25, 1,200 at 1/120: mixed sizes at up to
               12 units a second, bouncy, in a closed box
  tiles        300 at 0.1, 800 at 1/30, 1,200 at 1/60: mixed sizes falling onto
               a floor of unit tiles with bumps, between walls of tiles
  level        100 at 1/60, 500 at 0.25, 1,000 at 1/30: a terrain of unit tiles
               (rolling surface, rotated ramps, static circles), bodies resting
               and falling on it
  wild-pile    pile-1000 of bench/scenes as it is, with one NaN velocity, and
               with three infinite velocities; 1/60, 30 steps (it lands)
  fast-cloud   400 circles at up to 80 units a second in open space; 0.25,
               5 steps
  chute        1,200 at 1/60: circles overlapping in a narrow vertical chute,
               falling at 40-120 units a second onto its floor
  statics-10k  500 at 0.1, 2,000 at 1/60 on a terrain of 10,000 tiles; 2,000
               at 1/60 falling through a field of 10,000 pegs
Only on request (--kind room), since a step takes seconds:
  room         1,000 bodies with velocity parts up to 500, 1,000, 2,000 and
               10,000 in a closed room of side 100; 1/60, 3 steps

    python3 bench/random_worlds.py BUILD [BUILD ...] [--kind K ...] [--size N ...]
        [--dt T ...] [--runs R] [--steps S] [--cap SECONDS] [--seed N] [--quick]

BUILD is a build folder with app/worker. --size and --dt replace the body count
or the time step of every chosen world (each world then runs at each value);
--seed draws other worlds of the same kinds; --quick runs the default kinds'
worlds of at most 1,200 bodies, 2 runs of 5 steps. On a1e5b0a alone the
default (3 runs) takes about a minute; with 46d6816 beside it, 8 minutes, and
--kind room 4 more. Exits with status 1 if replies differ.
"""

import argparse
import math
import os
import random
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes"))
import make_scenes as ms  # noqa: E402
from host_steps import SEP, read_reply  # noqa: E402

INF, NAN = math.inf, math.nan
# Labels of the time steps in the output; a request carries repr(dt), as a
# Python host writes it.
DT_TEXT = {1 / 120: "1/120", 1 / 60: "1/60", 1 / 30: "1/30", 0.1: "0.1", 0.25: "0.25"}


def dt_label(dt):
    return DT_TEXT.get(dt, repr(dt))


# ---- the worlds -------------------------------------------------------------

def mixed_shape(rng, low=0.2, high=2.0):
    """A circle of a diameter drawn evenly on a log scale in [low, high], or a
    box whose sides are within 30 % of it."""
    d = low * (high / low) ** rng.random()
    if rng.random() < 0.5:
        return ("circle", d / 2)
    return ("box", d * rng.uniform(0.7, 1.3), d * rng.uniform(0.7, 1.3))


def extent(shape):
    """Half the width and half the height."""
    return (shape[1], shape[1]) if shape[0] == "circle" else (shape[1] / 2, shape[2] / 2)


def material(rng, bounce=(0.0, 0.9)):
    return (rng.uniform(0.1, 0.9), rng.uniform(*bounce))


def make_body(shape, x, y, vx, vy, mat):
    if shape[0] == "circle":
        return ms.circle(x, y, shape[1], vx, vy, mat)
    return ms.box(x, y, shape[1], shape[2], vx, vy, mat)


def heading(rng, speed):
    """A velocity in a random direction at up to `speed`."""
    a, s = rng.uniform(0, 2 * math.pi), rng.uniform(0, speed)
    return s * math.cos(a), s * math.sin(a)


def grid_bodies(rng, n, spacing, x0, y0, cols, speed, bounce=(0.0, 0.9)):
    """n mixed bodies on a jittered grid (rows going up from y0), none touching
    another: the largest box, 1.3 x 0.6 of the spacing, leaves room for the jitter."""
    bodies = []
    for k in range(n):
        row, col = divmod(k, cols)
        shape = mixed_shape(rng, 0.2, spacing * 0.6)
        j = spacing * 0.05
        x = x0 + col * spacing + rng.uniform(-j, j)
        y = y0 - row * spacing + rng.uniform(-j, j)
        bodies.append(make_body(shape, x, y, *heading(rng, speed), material(rng, bounce)))
    return bodies


def walls(half_w, half_h, mat):
    """Four walls closing the box [-half_w, half_w] x [-half_h, half_h]."""
    return [ms.static_box(0, half_h + 1, 2 * half_w + 4, 2, mat),
            ms.static_box(0, -half_h - 1, 2 * half_w + 4, 2, mat),
            ms.static_box(-half_w - 1, 0, 2, 2 * half_h + 4, mat),
            ms.static_box(half_w + 1, 0, 2, 2 * half_h + 4, mat)]


def cloud(rng, n, speed=20):
    cols = math.ceil(math.sqrt(n))
    x0 = -1.5 * (cols - 1)
    return [], grid_bodies(rng, n, 3.0, x0, -x0, cols, speed)


def wild(rng, body):
    """The body with one wild part, as a faulty host sends it."""
    shape, x, y, vx, vy, mat = body
    pick = rng.randrange(8)
    if pick == 0:
        vx = NAN
    elif pick == 1:
        vy = rng.choice((INF, -INF))
    elif pick == 2:
        vx = rng.choice((INF, -INF))
    elif pick == 3:
        x = NAN
    elif pick == 4:
        y = rng.choice((INF, -INF))
    elif pick == 5:
        shape = ("circle", 1e4)
    elif pick == 6:
        shape = ("box", 1e5, 1e-3)
    else:
        shape = ("circle", 1e-4)
    return shape, x, y, vx, vy, mat


def pile(rng, n, wild_count=3):
    """Rows of mixed sizes (0.3 to 1.5) packed from the floor up, three wild."""
    half = max(5.0, round(math.sqrt(n) * 0.55))
    parts = []
    x, y, row_h = -half, 9.0, 0.0  # the floor's top is y = 9
    for _ in range(n):
        shape = mixed_shape(rng, 0.3, 1.5)
        hw, hh = extent(shape)
        if x + 2 * hw > half:
            x, y, row_h = -half, y - row_h - 0.05, 0.0
        parts.append([shape, x + hw + 0.02, y - hh - 0.02, rng.uniform(-0.3, 0.3),
                      rng.uniform(-0.3, 0.3), material(rng)])
        x += 2 * hw + 0.05
        row_h = max(row_h, 2 * hh)
    for k in rng.sample(range(n), min(wild_count, n)):
        parts[k] = wild(rng, parts[k])
    height = 9 - y + 20
    statics = [ms.static_box(0, 10, 2 * half + 4, 2),
               ms.static_box(-half - 1, 9 - height / 2, 2, height),
               ms.static_box(half + 1, 9 - height / 2, 2, height)]
    return statics, [make_body(*p) for p in parts]


def pit(rng, n, speed=12):
    cols = math.ceil(math.sqrt(n))
    half = 1.5 * cols + 1
    bodies = grid_bodies(rng, n, 3.0, -half + 2.5, half - 2.5, cols, speed, (0.6, 0.95))
    return walls(half, half, (0.2, 0.9)), bodies


def tiles(rng, n):
    """A floor two tiles deep (top y = 9) with single-tile bumps, walls of tiles."""
    cols = math.ceil(math.sqrt(n))
    width = 3 * cols + 4
    left = -width // 2
    statics = []
    for tx in range(left, left + width):
        for ty in (9, 10):
            statics.append(ms.static_box(tx + 0.5, ty + 0.5, 1, 1))
        if rng.random() < 0.1:
            statics.append(ms.static_box(tx + 0.5, 8.5, 1, 1))
    height = 3 * (n // cols + 1) + 10
    for ty in range(9 - height, 9):
        statics.append(ms.static_box(left - 0.5, ty + 0.5, 1, 1))
        statics.append(ms.static_box(left + width + 0.5, ty + 0.5, 1, 1))
    bodies = grid_bodies(rng, n, 3.0, left + 3, 5.5, cols, 2)
    return statics, bodies


def level(rng, n, depth=3):
    """A terrain of unit tiles, `depth` under each column's surface, with rotated
    ramps and static circles above it; most bodies rest on the surface, a fifth
    fall onto it."""
    columns = math.ceil(n * 1.25)
    left = -columns // 2
    tops, top = [], 5
    for _ in range(columns):
        if rng.random() < 0.15:
            top = min(8, max(0, top + rng.choice((-1, 1))))
        tops.append(top)
    statics = []
    for c, top in enumerate(tops):
        for ty in range(top, top + depth):
            statics.append(ms.static_box(left + c + 0.5, ty + 0.5, 1, 1))
    for c in range(20, columns - 20, 40):
        ramp_y = tops[c] - 7
        statics.append(ms.static_rot(left + c + 0.5, ramp_y, 8, 0.5, rng.uniform(-30, 30)))
        statics.append(ms.static_circle(left + c + 20.5, tops[c + 20] - 5, rng.uniform(0.5, 2)))
    bodies = []
    for c in sorted(rng.sample(range(columns), n)):
        shape = mixed_shape(rng, 0.3, 0.7)  # within its column: at most 0.91 wide
        hh = extent(shape)[1]
        if rng.random() < 0.2:
            y, vx = tops[c] - hh - rng.uniform(2, 10), rng.uniform(-3, 3)
        else:
            y, vx = tops[c] - hh - 0.001, rng.uniform(-1, 1)
        bodies.append(make_body(shape, left + c + 0.5, y, vx, 0, material(rng)))
    return statics, bodies


def pegs(rng, n, count=10_000):
    """`count` static pegs (circles and rotated bars) on a jittered grid, the
    bodies in the gaps between them, falling through."""
    cols = 200
    statics = []
    for k in range(count):
        row, col = divmod(k, cols)
        x, y = col * 2.5 + rng.uniform(-0.2, 0.2), -row * 2.5 + rng.uniform(-0.2, 0.2)
        if rng.random() < 0.5:
            statics.append(ms.static_circle(x, y, rng.uniform(0.2, 0.5)))
        else:
            statics.append(ms.static_rot(x, y, rng.uniform(0.6, 1.2), 0.3, rng.uniform(0, 180)))
    bodies = []
    gaps = sorted(rng.sample(range(count), n))
    for g in gaps:
        row, col = divmod(g, cols)
        shape = mixed_shape(rng, 0.2, 0.9)
        bodies.append(make_body(shape, col * 2.5 + 1.25, -row * 2.5 - 1.25,
                                *heading(rng, 2), material(rng)))
    return statics, bodies


def statics_10k(rng, n, layout):
    """The level's terrain deep enough for about 10,000 tiles, or 10,000 pegs."""
    if layout == "pegs":
        return pegs(rng, n)
    return level(rng, n, depth=max(1, round(10_000 / (n * 1.25))))


def wild_pile(rng, n, bad=None):
    """pile-n of bench/scenes (rows of 18 equal circles); `bad` sets velocities."""
    statics, bodies = ms.pile(n)
    if bad == "nan":
        marks = {n // 2: "NaN,0"}
    elif bad == "inf":
        marks = {n // 10: "Infinity,0", n // 2: "Infinity,0", 9 * n // 10: "Infinity,0"}
    else:
        marks = {}
    for k, velocity in marks.items():
        position, rest = bodies[k].split("),(", 1)  # "((x,y" and "vx,vy),shape,..."
        bodies[k] = position + "),(" + velocity + rest[rest.index(")"):]
    return statics, bodies


def room(rng, n, speed, side=100):
    """n circles and boxes anywhere in a closed room, velocity parts up to speed."""
    h = side / 2
    bodies = []
    for k in range(n):
        x, y = rng.uniform(-h + 1, h - 1), rng.uniform(-h + 1, h - 1)
        vx, vy = rng.uniform(-speed, speed), rng.uniform(-speed, speed)
        shape = ("circle", 0.5) if k % 3 else ("box", 0.8, 0.8)
        bodies.append(make_body(shape, x, y, vx, vy, (0.2, 0.9)))
    return walls(h, h, (0.2, 0.9)), bodies


def fast_cloud(rng, n, speed=80):
    bodies = [ms.circle(rng.uniform(-50, 50), rng.uniform(-50, 50), 0.5,
                        rng.uniform(-speed, speed), rng.uniform(-speed, speed), (0.2, 0.9))
              for _ in range(n)]
    return [], bodies


def chute(rng, n, width=6):
    """n bodies of radius 0.4-0.6 packed 0.5 apart (overlapping) in a vertical
    chute, falling at 40-120 units a second, 30 sideways, onto its floor."""
    per_row = int(width / 0.5)
    rows = math.ceil(n / per_row)
    bodies = []
    for k in range(n):
        row, col = divmod(k, per_row)
        x = -width / 2 + 0.5 + col * 0.5 + rng.uniform(-0.05, 0.05)
        bodies.append(ms.circle(x, -row * 0.5, rng.uniform(0.4, 0.6), rng.uniform(-30, 30),
                                rng.uniform(40, 120), material(rng)))
    height = rows * 0.5 + 20
    statics = [ms.static_box(0, 6, width + 4, 2),
               ms.static_box(-width / 2 - 1, 5 - height / 2, 2, height),
               ms.static_box(width / 2 + 1, 5 - height / 2, 2, height)]
    return statics, bodies


# name: (generator, worlds, steps per run, in the default run). A world is the
# generator's keyword arguments with the time step `dt`.
KINDS = {
    "cloud": (cloud, [dict(n=100, dt=0.25), dict(n=600, dt=1 / 120), dict(n=1200, dt=0.1)],
              15, True),
    "pile": (pile, [dict(n=200, dt=0.25), dict(n=700, dt=1 / 60), dict(n=1200, dt=0.1)],
             15, True),
    "pit": (pit, [dict(n=100, dt=1 / 30), dict(n=500, dt=0.25), dict(n=1200, dt=1 / 120)],
            15, True),
    "tiles": (tiles, [dict(n=300, dt=0.1), dict(n=800, dt=1 / 30), dict(n=1200, dt=1 / 60)],
              15, True),
    "level": (level, [dict(n=100, dt=1 / 60), dict(n=500, dt=0.25), dict(n=1000, dt=1 / 30)],
              15, True),
    "wild-pile": (wild_pile, [dict(n=1000, dt=1 / 60), dict(n=1000, bad="nan", dt=1 / 60),
                              dict(n=1000, bad="inf", dt=1 / 60)], 30, True),
    "fast-cloud": (fast_cloud, [dict(n=400, dt=0.25)], 5, True),
    "chute": (chute, [dict(n=1200, dt=1 / 60)], 15, True),
    "statics-10k": (statics_10k, [dict(n=500, layout="terrain", dt=0.1),
                                  dict(n=2000, layout="terrain", dt=1 / 60),
                                  dict(n=2000, layout="pegs", dt=1 / 60)], 15, True),
    "room": (room, [dict(n=1000, speed=s, dt=1 / 60) for s in (500, 1000, 2000, 10000)],
             3, False),
}


def world_name(kind, params):
    extra = "".join("-%s%s" % ("v" if k == "speed" else "", v)
                    for k, v in params.items() if k not in ("n", "dt"))
    return "%s-%d%s-dt%s" % (kind, params["n"], extra, dt_label(params["dt"]))


def world_line(kind, params, seed):
    """The world's first request line, the same for the same arguments."""
    rng = random.Random("%s %d" % (world_name(kind, params), seed))
    statics, bodies = KINDS[kind][0](rng, **{k: v for k, v in params.items() if k != "dt"})
    line = ms.request_line(statics, bodies, repr(params["dt"]))
    return line.encode(), len(statics)


# ---- running ----------------------------------------------------------------

class Run:
    def __init__(self):
        self.times, self.replies = [], []
        self.peak_kib = 0
        self.stopped = ""  # why the run ended before its last step
        self.killed = False


def peak_kib(pid):
    """The worker's peak resident memory. Not ru_maxrss from wait4: the child
    starts as a vfork of this Python process, whose own peak it keeps."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def run_world(worker, first_line, steps, cap):
    run = Run()
    head = first_line[:first_line.rindex(SEP) + 1]
    proc = subprocess.Popen([worker], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    out_fd, in_fd = proc.stdout.fileno(), proc.stdin.fileno()
    pending = bytearray()
    request = first_line + b"\n"
    spent = 0.0
    for step in range(steps):
        if spent >= cap:
            run.stopped = "cap of %g s reached after %d steps" % (cap, step)
            break
        start = time.perf_counter()
        view = memoryview(request)
        while view:
            view = view[os.write(in_fd, view):]
        # The whole reply follows its first byte at once: wait for that only.
        left = 2 * cap - spent - (time.perf_counter() - start)
        if not select.select([out_fd], [], [], max(0.0, left))[0]:
            run.stopped = "step %d still running at twice the cap (%g s): worker ended" % (
                step + 1, 2 * cap)
            run.killed = True
            break
        reply = read_reply(out_fd, pending)
        seconds = time.perf_counter() - start
        if not reply.startswith(b"=["):
            raise SystemExit("%s: error reply at step %d: %r" % (worker, step + 1, reply[:200]))
        run.times.append(seconds)
        run.replies.append(reply)
        spent += seconds
        request = head + reply[1:] + b"\n"
    run.peak_kib = peak_kib(proc.pid)
    if run.killed:
        proc.kill()
    proc.stdin.close()
    _, status, _ = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    proc.stdout.close()
    if proc.returncode != 0 and not run.killed:
        raise SystemExit("%s: exit status %d" % (worker, proc.returncode))
    return run


def first_difference(a, b):
    at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    body = a[:at].count(b"),((")  # bodies before the one that differs
    return "first difference at byte %d (body %d):\n  %r\n  %r" % (
        at, body, a[max(0, at - 60):at + 60], b[max(0, at - 60):at + 60])


def bench_world(kind, params, builds, args):
    steps = args.steps or KINDS[kind][2]
    line, statics = world_line(kind, params, args.seed)
    name = world_name(kind, params)
    print("%s: %d bodies, %d static bodies, step %s, request %d bytes"
          % (name, params["n"], statics, dt_label(params["dt"]), len(line)), flush=True)
    runs = [[] for _ in builds]
    reference = []  # per step: (reply, who sent it first)
    limit = steps
    for r in range(args.runs):
        for b, build in enumerate(builds):
            run = run_world(os.path.join(build, "app", "worker"), line, limit, args.cap)
            for s, reply in enumerate(run.replies):
                who = "%s run %d" % (build, r + 1)
                if s == len(reference):
                    reference.append((reply, who))
                elif reply != reference[s][0]:
                    print("REPLIES DIFFER: kind %s, world %s, step %d: %s against %s; %s"
                          % (kind, name, s + 1, who, reference[s][1],
                             first_difference(reference[s][0], reply)), flush=True)
                    sys.exit(1)
            run.replies = None
            if run.stopped:
                print("  %s run %d: %s" % (build, r + 1, run.stopped), flush=True)
            runs[b].append(run)
            limit = min(limit, len(run.times))
        if limit == 0:
            break
    if limit == 0:
        print("  no step finished in every run: no figures for this world\n", flush=True)
        return None
    # Only the steps that every run of every build completed count.
    figures = [[run.times[:limit] for run in rs] for rs in runs]
    peaks = [max(run.peak_kib for run in rs) for rs in runs]
    if limit < steps:
        print("  figures over the first %d of %d steps" % (limit, steps))
    print_rows(name, builds, [summary(f) for f in figures], peaks, header=True)
    print(flush=True)
    return figures, peaks


def summary(figures):
    """Mean step, worst step and sum of one build's runs of one world:
    figures[run][step] in seconds."""
    mean = statistics.mean(t for run in figures for t in run)
    worst = statistics.median(max(run) for run in figures)
    total = statistics.mean(sum(run) for run in figures)
    return mean, worst, total


def print_rows(name, builds, stats, peaks, header=False):
    """One row per build from its (mean, worst, sum) and peak KiB."""
    if header:
        print("%-32s %-16s %11s %11s %10s %8s %8s %9s"
              % ("", "build", "mean ms", "worst ms", "sum s", "x sum", "x worst", "peak MiB"))
    for b, build in enumerate(builds):
        mean, worst, total = stats[b]
        speed = "%8.2f %8.2f" % (stats[0][2] / total, stats[0][1] / worst) if b else "%17s" % ""
        print("%-32s %-16s %11.3f %11.3f %10.3f %s %9.1f"
              % (name if b == 0 else "", os.path.basename(os.path.normpath(build)),
                 mean * 1e3, worst * 1e3, total, speed, peaks[b] / 1024))


def main():
    parser = argparse.ArgumentParser(description="Random worlds, builds alternated.")
    parser.add_argument("builds", nargs="+", help="build folders (each has app/worker)")
    parser.add_argument("--kind", action="append", choices=sorted(KINDS))
    parser.add_argument("--size", action="append", type=int, help="body count of every world")
    parser.add_argument("--dt", action="append", type=float, help="time step of every world")
    parser.add_argument("--runs", type=int, help="runs per build and world (default 3)")
    parser.add_argument("--steps", type=int, help="steps per run (default: the kind's)")
    parser.add_argument("--cap", type=float, default=30.0,
                        help="seconds of steps after which a run stops (default 30)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--quick", action="store_true",
                        help="worlds of at most 1,200 bodies, 2 runs of 5 steps")
    args = parser.parse_args()
    if args.quick:
        args.runs = args.runs or 2
        args.steps = args.steps or 5
    args.runs = args.runs or 3
    kinds = args.kind or [k for k, v in KINDS.items() if v[3]]
    started = time.perf_counter()
    per_kind = {}
    for kind in kinds:
        worlds = []
        for params in KINDS[kind][1]:
            for n in args.size or [params["n"]]:
                for dt in args.dt or [params["dt"]]:
                    world = dict(params, n=n, dt=dt)
                    if world not in worlds and not (args.quick and n > 1200):
                        worlds.append(world)
        results = [r for r in (bench_world(kind, w, args.builds, args) for w in worlds) if r]
        if results:
            per_kind[kind] = results
    print("per kind, over its worlds: mean and worst step, sum of one run of each world; "
          "x: the first build's time over this one's")
    first = True
    for kind, results in per_kind.items():
        stats, peaks = [], []
        for b in range(len(args.builds)):
            every = [t for figures, _ in results for run in figures[b] for t in run]
            worst = max(summary(figures[b])[1] for figures, _ in results)
            total = sum(summary(figures[b])[2] for figures, _ in results)
            stats.append((statistics.mean(every), worst, total))
            peaks.append(max(p[b] for _, p in results))
        print_rows(kind, args.builds, stats, peaks, header=first)
        first = False
    print("all replies the same; %.0f s in all" % (time.perf_counter() - started))


if __name__ == "__main__":
    sys.exit(main())
