"""The README's example host, examples/host.py, run against the built worker:
it must print exactly what the README shows, and the README must show the
file as it is."""

import os
import subprocess
import sys
import unittest

WORKER = None
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXAMPLE = os.path.join(ROOT, "examples", "host.py")
README = os.path.join(ROOT, "README.md")

# A ball dropped from y = 7 lands on the floor (top face y = 9, radius 0.5)
# and rests there: each later step's gravity is taken back by the contact.
# Friction 0.5 * 0.8.
EXPECTED = """\
store: ok
frame 15: [((0.0,7.2861247),(0.0,2.4525006),Left 0.5,(0.5,0.2))]
frame 30: [((0.0,8.185375),(0.0,4.905),Left 0.5,(0.5,0.2))]
frame 45: [((0.0,8.5),(0.0,0.16350001),Left 0.5,(0.5,0.2))]
frame 60: [((0.0,8.5),(0.0,0.16350001),Left 0.5,(0.5,0.2))]
on ground: Just (0.0,-1.0,0.4)
quit: bye
"""


class ExampleHost(unittest.TestCase):
    def test_prints_the_landing_and_ends_cleanly(self):
        done = subprocess.run([sys.executable, EXAMPLE, WORKER], capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(done.stderr, "")
        self.assertEqual(done.stdout, EXPECTED)
        self.assertEqual(done.returncode, 0)

    def test_readme_shows_the_file_and_its_output(self):
        with open(EXAMPLE, encoding="utf-8") as f:
            code = f.read()
        with open(README, encoding="utf-8") as f:
            readme = f.read()
        self.assertIn("```python\n" + code + "```\n", readme)
        self.assertIn("```\n" + EXPECTED + "```\n", readme)


if __name__ == "__main__":
    WORKER = sys.argv.pop(1)
    unittest.main()
