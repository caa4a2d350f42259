"""The three functions through the worker binary: their replies, their error
replies in the order the checks are made, and stored-value references."""

import sys
import unittest

from worker_pipe import SessionTest, Worker

WORKER = None
SEP = b"\x1f"


def line(*fields):
    return SEP.join(f if isinstance(f, bytes) else f.encode() for f in fields)


# A ball of radius 0.5 at the origin falling at 2 per second onto the top of a
# 2 x 2 box centred 5 below: its surface, grown by the radius, is 3.5 away, so
# the impact comes at t = 1.75 exactly.
BALL = "((0,0),(0,2),Left 0.5,(0.5,0.3))"
BOX = "((0,5),Right (Left (2,2)),(1,0))"
RISING = "((0,0),(0,-2),Left 0.5,(0.5,0.3))"
DISC = "((0,5),Left 1,(1,0))"        # a static circle: impact at 1.75 too
TILTED = "((0,5),Right (Right (2,2,90)),(1,0))"
ODD_MATERIAL = "((0,5),Right (Left (2,2)),(NaN,1e30))"
TOUCHING = "((0,3.5),(0,2),Left 0.5,(0.5,0.3))"  # already at the surface

# Standing on the box: the ball's bottom on its top face.
STANDING = "((0,3.5),(0,0),Left 0.5,(0.5,0.3))"
FLOATING = "((0,1),(0,0),Left 0.5,(0.5,0.3))"
JUMPING = "((0,3.5),(0,-20),Left 0.5,(0.5,0.3))"
STICKY_BOX = "((0,5),Right (Left (2,2)),(3,0))"
STICKY_BALL = "((0,3.5),(0,0),Left 0.5,(2,0.3))"
# One ball on another, no static body at all.
LOWER = "((0,3),(0,0),Left 0.5,(0.8,0.3))"
UPPER = "((0,2),(0,0),Left 0.5,(0.5,0.3))"

CHECK_COLLISION = [
    (line("check_collision", "1.75", BOX, BALL), b"=True"),   # limit equal to the time
    (line("check_collision", "1.7499999", BOX, BALL), b"=False"),
    (line("check_collision", "Infinity", BOX, BALL), b"=True"),
    (line("check_collision", "-1", BOX, BALL), b"=False"),
    (line("check_collision", "NaN", BOX, BALL), b"=False"),
    (line("check_collision", "Infinity", BOX, RISING), b"=False"),  # no hit at all
    (line("check_collision", "0", BOX, TOUCHING), b"=True"),        # hit at time 0
    (line("check_collision", "NaN", BOX, TOUCHING), b"=False"),
    (line("check_collision", "1.75", DISC, BALL), b"=True"),
    (line("check_collision", "1.7499999", DISC, BALL), b"=False"),
    (line("check_collision", "1.8", TILTED, BALL), b"=True"),
    (line("check_collision", "1.7", TILTED, BALL), b"=False"),
    (line("check_collision", "1.75", ODD_MATERIAL, BALL), b"=True"),  # materials take no part
    (line("check_collision", " ( 1.75 ) ", BOX, " " + BALL + "\u3000"), b"=True"),
    (line("check_collision", "1.75", BOX, BALL) + b"\r", b"=True"),   # CRLF line end
]

IS_ON_GROUND = [
    (line("is_on_ground", "0.01", "[" + BOX + "]", "[]", STANDING), b"=Just (0.0,-1.0,0.5)"),
    (line("is_on_ground", "0.01", "[" + BOX + "]", "[" + STANDING + "]", STANDING),
     b"=Just (0.0,-1.0,0.5)"),  # the tested body itself in the list is skipped
    (line("is_on_ground", "0.01", "[" + STICKY_BOX + "]", "[]", STICKY_BALL),
     b"=Just (0.0,-1.0,1.0)"),  # friction 2 x 3 clamped to 1
    (line("is_on_ground", "0.01", "[" + BOX + "]", "[]", FLOATING), b"=Nothing"),
    (line("is_on_ground", "0.01", "[" + BOX + "]", "[]", JUMPING), b"=Nothing"),
    (line("is_on_ground", "0.01", "[]", "[" + LOWER + "," + UPPER + "]", UPPER),
     b"=Just (0.0,-1.0,0.4)"),
    (line("is_on_ground", "0.01", "[]", "[]", STANDING), b"=Nothing"),
]

UPDATE_OBJECTS = [
    # With a time step of 0 and no gravity nothing moves.
    (line("update_objects", "0", "0", "[]", "[((0.0,-0.5),(1.0,-9.81),Left 0.5,(0.2,0.8))]"),
     b"=[((0.0,-0.5),(1.0,-9.81),Left 0.5,(0.2,0.8))]"),
    # Free flight, then gravity on the velocity: the step's time step and
    # gravity must not be swapped.
    (line("update_objects", "0.5", "4", "[]", "[((0,-0.5),(1,-10),Left 0.5,(0.2,0.8))]"),
     b"=[((0.5,-5.5),(1.0,-8.0),Left 0.5,(0.2,0.8))]"),
    (line("update_objects", "0.5", "4", "[" + BOX + "]",
          "[((-100,0),(2,0),Right (1,3),(0.2,0.8)),((100,0),(0,0),Left (-0.5),(1,0))]"),
     b"=[((-99.0,0.0),(2.0,2.0),Right (1.0,3.0),(0.2,0.8)),"
     b"((100.0,0.0),(0.0,2.0),Left (-0.5),(1.0,0.0))]"),
    (line("update_objects", "NaN", "1", "[]", "[((0,0),(1,2),Left 0.5,(0.2,0.8))]"),
     b"=[((NaN,NaN),(1.0,NaN),Left 0.5,(0.2,0.8))]"),
    (line("update_objects", "-1", "2", "[]", "[((0,0),(1,2),Left 0.5,(0.2,0.8))]"),
     b"=[((0.0,0.0),(1.0,0.0),Left 0.5,(0.2,0.8))]"),
    (line("update_objects", "1", "2", "[" + BOX + "]", "[]"), b"=[]"),
    (line("update_objects", "1", "2", "[]", "([ ])"), b"=[]"),
]

# Errors: name first, then count, then the first argument that fails.
ERRORS = [
    (line("Check_collision", "1", BOX, BALL), b"!Function: Check_collision not found!"),
    (line("check_collision ", "1", BOX, BALL), b"!Function: check_collision  not found!"),
    (line("update", "x"), b"!Function: update not found!"),
    (line("check_collision", "1", BOX), b"!check_collision expects 3 arguments, got 2"),
    (b"check_collision", b"!check_collision expects 3 arguments, got 0"),
    (line("check_collision", "1", BOX, BALL, ""), b"!check_collision expects 3 arguments, got 4"),
    (line("is_on_ground", "x", "y", "z"), b"!is_on_ground expects 4 arguments, got 3"),
    (line("is_on_ground", *["x"] * 12), b"!is_on_ground expects 4 arguments, got 12"),
    (b"update_objects" + SEP, b"!update_objects expects 4 arguments, got 1"),
    (line("update_objects", "1", "2", "[]", "[]", "[]"),
     b"!update_objects expects 4 arguments, got 5"),
    (line("check_collision", "x", BOX, "y"), b"!could not parse argument 0: x"),
    (line("check_collision", "1", BALL, BALL), b"!could not parse argument 1: " + BALL.encode()),
    (line("check_collision", "1", BOX, BOX), b"!could not parse argument 2: " + BOX.encode()),
    (line("check_collision", "1", BOX, ""), b"!could not parse argument 2: "),
    (line("check_collision", "1.0 2.0", BOX, BALL), b"!could not parse argument 0: 1.0 2.0"),
    (line("check_collision", "1\r5", BOX, BALL), b"!could not parse argument 0: 1 5"),
    (line("is_on_ground", "0.01", BOX, "[]", BALL), b"!could not parse argument 1: " + BOX.encode()),
    (line("is_on_ground", "0.01", "[]", "[" + BOX + "]", BALL),
     b"!could not parse argument 2: [" + BOX.encode() + b"]"),
    (line("is_on_ground", "0.01", "[]", "[]", "[" + BALL + "]"),
     b"!could not parse argument 3: [" + BALL.encode() + b"]"),
    (line("update_objects", "1", "g", "[]", "[]"), b"!could not parse argument 1: g"),
    (line("update_objects", "1", "2", "[,]", "[]"), b"!could not parse argument 2: [,]"),
    (line("update_objects", "1", "2", "[]", "[" + BALL + ",]"),
     b"!could not parse argument 3: [" + BALL.encode() + b",]"),
    (line("update_objects", "1", "2", "[]", " @x"), b"!could not parse argument 3:  @x"),
    (line("update_objects", "1", "2", "[]", "\u00e9"), b"!could not parse argument 3: \xc3\xa9"),
    (line("update_objects", "1", "2", "[]", "@nothing"),
     b"!argument 3: no stored value named \"nothing\""),
    (line("update_objects", "1", "2", "[]", "@"), b"!argument 3: no stored value named \"\""),
    (line("update_objects", "@a\"b", "2", "[]", "[]"),
     b"!argument 0: no stored value named \"a\\\"b\""),
    (line("update_objects", "@\u00e9", "2", "[]", "[]"),
     b"!argument 0: no stored value named \"\\233\""),
    (line("update_objects", "@a\rb", "2", "[]", "[]"),
     b"!argument 0: no stored value named \"a\\rb\""),
    # Only the first failure is reported.
    (line("check_collision", "x", BOX, "y"), b"!could not parse argument 0: x"),
    (line("update_objects", "1", "@none", "x", "@none"),
     b"!argument 1: no stored value named \"none\""),
    # A count error wins over unparsable fields.
    (line("update_objects", "x", "y", "z"), b"!update_objects expects 4 arguments, got 3"),
]

# Stored values: references, the cache, replacement and deletion, in order.
STORED = [
    (line(":store", "w", BOX), b"=ok"),
    (line(":store", "b", BALL), b"=ok"),
    (line("check_collision", "1.75", "@w", "@b"), b"=True"),
    (line("check_collision", "1.75", "@w", "@b"), b"=True"),  # from the cache now
    (line("check_collision", "1.7499999", "@w", "@b"), b"=False"),
    # Replaced: the new text is read, not the cached box.
    (line(":store", "w", "((0,5.5),Right (Left (2,2)),(1,0))"), b"=ok"),
    (line("check_collision", "1.75", "@w", "@b"), b"=False"),
    (line("check_collision", "2", "@w", "@b"), b"=True"),
    (line(":delete", "w"), b"=ok"),
    (line("check_collision", "2", "@w", "@b"), b"!argument 1: no stored value named \"w\""),
    # The same text as two list types, and as a Float but not as a Body.
    (line(":store", "e", "[]"), b"=ok"),
    (line("is_on_ground", "0.01", "@e", "@e", BALL), b"=Nothing"),
    (line("update_objects", "1", "2", "@e", "@e"), b"=[]"),
    (line(":store", "n", " 1.5 "), b"=ok"),
    (line("check_collision", "@n", BOX, "@n"),
     b"!argument 2: stored value \"n\" does not fit the type of this argument"),
    (line("update_objects", "@n", "@n", "[]", "[((0,0),(0,0),Left 1,(0,0))]"),
     b"=[((0.0,0.0),(0.0,2.25),Left 1.0,(0.0,0.0))]"),
    (line("check_collision", "@n", "@b", "@n"),
     b"!argument 1: stored value \"b\" does not fit the type of this argument"),
    # "@g" twice: one text for the time step and the gravity.
    (line(":store", "g", "0.5"), b"=ok"),
    (line("update_objects", "@g", "@g", "@e", "[((0,0),(2,0),Left 1,(0,0))]"),
     b"=[((1.0,0.0),(2.0,0.25),Left 1.0,(0.0,0.0))]"),
    # The empty name, a name with a space, a name with a quote.
    (line(":store", "", "3"), b"=ok"),
    (line(":store", "x ", "[" + BALL + "]"), b"=ok"),
    (line(":store", "a\"b", "garbage"), b"=ok"),
    (line("update_objects", "@", "0", "[]", "@x "),
     b"=[((0.0,6.0),(0.0,2.0),Left 0.5,(0.5,0.3))]"),
    (line("update_objects", "@", "0", "[]", "@x"), b"!argument 3: no stored value named \"x\""),
    (line("update_objects", "@a\"b", "0", "[]", "[]"),
     b"!argument 0: stored value \"a\\\"b\" does not fit the type of this argument"),
    # An empty stored text fits nothing.
    (line(":store", "empty", ""), b"=ok"),
    (line("update_objects", "1", "2", "[]", "@empty"),
     b"!argument 3: stored value \"empty\" does not fit the type of this argument"),
    # A later reference is still decoded when an earlier argument failed.
    (line(":store", "s", BOX), b"=ok"),
    (line("check_collision", "x", "@s", "y"), b"!could not parse argument 0: x"),
    (line("check_collision", "1.75", "@s", BALL), b"=True"),
    (line(":clear"), b"=ok"),
    (line("check_collision", "1.75", "@s", "@b"), b"!argument 1: no stored value named \"s\""),
    (line(":ping"), b"=pong"),
]


class Calls(SessionTest):
    def test_check_collision(self):
        self.check_table(CHECK_COLLISION)

    def test_is_on_ground(self):
        self.check_table(IS_ON_GROUND)

    def test_update_objects(self):
        self.check_table(UPDATE_OBJECTS)

    def test_errors(self):
        self.check_table(ERRORS)

    def test_stored_values(self):
        self.check_table(STORED)

    def test_reply_reads_back_as_the_next_request(self):
        # Negative zero, NaN, infinities and awkward digits survive the trip.
        # One body per request: nothing touches a lone body in a step of 0.
        for body in ["((-0.0,1.0e-45),(Infinity,-Infinity),Left NaN,(0.1,9.9999994e-2))",
                     "((3.4028235e38,-1.1754944e-38),(0.0,0.0),Right (-1.0,2.0),"
                     "(1.0351563,8.999999e9))",
                     "((0.33333334,1.0e7),(9999999.0,5.0e-2),Left (-0.0),(-Infinity,NaN))"]:
            with self.subTest(body=body):
                reply = self.worker.ask(line("update_objects", "0", "0", "[]", "[" + body + "]"))
                self.assertEqual(reply, b"=[" + body.encode() + b"]")
                again = self.worker.ask(line("update_objects", "0", "0", "[]", reply[1:]))
                self.assertEqual(again, reply)


class BadInput(unittest.TestCase):
    """Hostile arguments get their error replies and the worker goes on."""

    def test_hostile_arguments(self):
        worker = Worker(WORKER)
        self.addCleanup(worker.close)
        deep = "(" * 200000 + "1.75" + ")" * 200000
        # Bodies far apart, so a step of 0 leaves each as it was.
        spread = ["((%d,0),(0,0),Left 0.5,(0.5,0.3))" % (10 * i) for i in range(2000)]
        spread_reply = ["((%d.0,0.0),(0.0,0.0),Left 0.5,(0.5,0.3))" % (10 * i)
                        for i in range(2000)]
        cases = [
            (line("check_collision", deep, BOX, BALL), b"=True"),
            (line("check_collision", "(" * 200000, BOX, BALL),
             b"!could not parse argument 0: " + b"(" * 200000),
            (line("check_collision", "1e999999999999999999", BOX, BALL), b"=True"),
            (line("check_collision", "1" * 100000, BOX, BALL), b"=True"),
            (line("check_collision", "-" + "1" * 100000, BOX, BALL), b"=False"),
            (line("update_objects", "1", "2", "[]", "[" * 300000),
             b"!could not parse argument 3: " + b"[" * 300000),
            (line("update_objects", "0", "0", "[]", "[" + ",".join(spread) + "]"),
             b"=[" + ",".join(spread_reply).encode() + b"]"),
            (line("check_collision", "1\x00", BOX, BALL), b"!could not parse argument 0: 1\x00"),
            (line(":ping"), b"=pong"),
        ]
        for request, reply in cases:
            with self.subTest(request=request[:80]):
                got = worker.ask(request)
                self.assertTrue(got == reply, got[:200])
        out, err, status = worker.finish()
        self.assertEqual((out, err, status), (b"", b"", 0))


if __name__ == "__main__":
    WORKER = SessionTest.worker_path = sys.argv.pop(1)
    unittest.main()
