"""A host in a few lines: starts the worker, keeps the level's static bodies
in it once under a name, then steps a falling ball frame by frame, one
request line out and one reply line back, and asks whether it has landed.

    python3 examples/host.py build/app/worker
"""

import subprocess
import sys

SEP = "\x1f"  # between the fields of a request
DT = "0.016666668"  # one frame at 60 Hz
GRAVITY = "9.81"  # y grows downward

# A floor whose top face is the line y = 9, and a post; (friction, bounce).
LEVEL = "[((0,10),Right (Left (40,2)),(0.8,0.1)),((6,8),Left 1,(0.5,0.5))]"
BALL = "((0,7),(0,0),Left 0.5,(0.5,0.2))"


def main(worker_path):
    worker = subprocess.Popen([worker_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, encoding="utf-8")

    def ask(*fields):
        worker.stdin.write(SEP.join(fields) + "\n")
        worker.stdin.flush()
        reply = worker.stdout.readline().rstrip("\n")
        if not reply.startswith("="):
            raise RuntimeError("worker: " + reply)
        return reply[1:]

    # Sent once; every later request names it @level instead of repeating it.
    print("store:", ask(":store", "level", LEVEL))
    bodies = "[" + BALL + "]"
    for frame in range(1, 61):
        # The reply is written as the worker reads it: it goes back unchanged.
        bodies = ask("update_objects", DT, GRAVITY, "@level", bodies)
        if frame % 15 == 0:
            print("frame %d: %s" % (frame, bodies))
    ball = bodies[1:-1]  # the one body of the list
    print("on ground:", ask("is_on_ground", "0.01", "@level", "[]", ball))
    print("quit:", ask(":quit"))
    worker.stdin.close()
    return worker.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
