"""A long host session: a game loop that steps its world every frame through
stored and literal arguments, asks ground and collision questions, changes
its stored values and now and then sends a bad request, one line at a time."""

import math
import re
import sys
import unittest

from worker_pipe import Worker

WORKER = None
SEP = b"\x1f"
FRAMES = 240


def line(*fields):
    return SEP.join(f if isinstance(f, bytes) else f.encode() for f in fields)


FLOOR = "((0,10),Right (Left (40,2)),(0.8,0.1))"      # top face at y = 9
WALLS = ["((-20,0),Right (Left (2,40)),(0.5,0.5))", "((20,0),Right (Left (2,40)),(0.5,0.5))"]
RAMP = "((-8,4),Right (Right (10,1,20)),(0.6,0.2))"
POST = "((8,6),Left 1,(0.9,0.4))"
LEVEL = "[" + ",".join([FLOOR] + WALLS + [RAMP, POST]) + "]"
# The same level without its ramp, written the way another host might.
LEVEL_2 = "[ " + " , ".join([FLOOR] + WALLS + [POST]) + " ]"

PLAYER = "((0,2),(1.5,0),Right (1,2),(0.7,0.0))"
BALLS = ["((%g,%g),(%g,0),Left 0.4,(0.5,0.6))" % (-10 + 1.1 * i, -1 - (i % 3), (i % 5) - 2)
         for i in range(18)]

NUMBER = r"(-?(?:[0-9.e-]+|Infinity|NaN))"
BODY = re.compile(r"\(\(%s,%s\),\(%s,%s\),(Left \(?-?[^,]*|Right \([^)]*\)),\(%s,%s\)\)"
                  % ((NUMBER,) * 6))


def split_bodies(text):
    """The body texts of a written list of bodies."""
    assert text.startswith("[") and text.endswith("]"), text[:100]
    bodies, depth, start = [], 0, 1
    for i, c in enumerate(text[1:-1], 1):
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "," and depth == 0:
            bodies.append(text[start:i])
            start = i + 1
    if start < len(text) - 1:
        bodies.append(text[start:-1])
    return bodies


def position(body):
    m = BODY.fullmatch(body)
    assert m, body
    return float(m.group(1)), float(m.group(2))


def run_session(worker, check):
    """Plays the session; `check(request, reply, expected)` sees every reply.
    Returns the transcript of replies."""
    transcript = []

    def ask(request, expected=None):
        reply = worker.ask(request)
        transcript.append(reply)
        check(request, reply, expected)
        return reply

    for name, text in (("level", LEVEL), ("dt", "1 / 60"), ("dt", "1.6666668e-2"),
                       ("g", "9.81"), ("floor", FLOOR)):
        ask(line(":store", name, text), b"=ok")

    level = LEVEL
    bodies = "[" + ",".join([PLAYER] + BALLS) + "]"
    for frame in range(FRAMES):
        reply = ask(line("update_objects", "@dt", "@g", "@level", bodies))
        assert reply.startswith(b"=["), reply[:200]
        if frame % 15 == 0:
            # The stored arguments and their cached values give the same bytes
            # as the same arguments written out.
            ask(line("update_objects", "1.6666668e-2", "9.81", level, bodies), reply)
        bodies = reply[1:].decode()
        player = split_bodies(bodies)[0]

        if frame % 10 == 0:
            ground = ask(line("is_on_ground", "0.01", "@level", bodies, player))
            assert ground == b"=Nothing" or ground.startswith(b"=Just ("), ground
        if frame % 20 == 5:
            ask(line("check_collision", "0.5", "@floor", player))
        if frame % 25 == 7:
            ask(line(":ping"), b"=pong")
            ask(line("update_object", "@dt", "@g", "@level", bodies),
                b"!Function: update_object not found!")
            ask(line("update_objects", "@dt", "@g", bodies),
                b"!update_objects expects 4 arguments, got 3")
            ask(line("is_on_ground", "0.01", "@level", bodies, "@level"),
                b"!argument 3: stored value \"level\" does not fit the type of this argument")
        if frame == 100:
            ask(line(":store", "level", LEVEL_2), b"=ok")
            level = LEVEL_2
        if frame == 120:
            ask(line(":delete", "dt"), b"=ok")
            ask(line("update_objects", "@dt", "@g", "@level", bodies),
                b"!argument 0: no stored value named \"dt\"")
            ask(line(":store", "dt", "1.6666668e-2"), b"=ok")
        if frame == 150:
            ask(line(":clear"), b"=ok")
            ask(line("check_collision", "0.5", "@floor", player),
                b"!argument 1: no stored value named \"floor\"")
            for name, text in (("level", level), ("dt", "1.6666668e-2"), ("g", "9.81"),
                               ("floor", FLOOR)):
                ask(line(":store", name, text), b"=ok")

    ground = ask(line("is_on_ground", "0.01", "@level", bodies, split_bodies(bodies)[0]))
    return transcript, bodies, ground


class HostSession(unittest.TestCase):
    def check(self, request, reply, expected):
        if expected is not None:
            self.assertEqual(reply, expected, request[:120])
        else:
            self.assertRegex(reply, rb"^=", request[:120])

    def play(self):
        worker = Worker(WORKER)
        self.addCleanup(worker.close)
        result = run_session(worker, self.check)
        out, err, status = worker.finish()
        self.assertEqual((out, err, status), (b"", b"", 0))
        return result

    def test_session(self):
        transcript, bodies, ground = self.play()

        # Everything has come down and stays inside the level, on or above
        # the floor; the player (half height 1) stands on it.
        for i, body in enumerate(split_bodies(bodies)):
            x, y = position(body)
            self.assertTrue(math.isfinite(x) and math.isfinite(y), body)
            self.assertTrue(-19 < x < 19 and y + (1 if i == 0 else 0.4) < 9.01, body)
        self.assertEqual(ground, b"=Just (0.0,-1.0,0.56)")  # friction 0.7 x 0.8

        # A second worker given the same session answers the same bytes: the
        # stored values and their caches carry nothing from one call to the
        # next but what the host put there.
        again, _, _ = self.play()
        self.assertEqual(len(again), len(transcript))
        self.assertTrue(again == transcript)


if __name__ == "__main__":
    WORKER = sys.argv.pop(1)
    unittest.main()
