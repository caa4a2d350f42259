"""Request lines and replies, one line at a time as the host sends them."""

import sys
import unittest

from worker_pipe import SessionTest, Worker

WORKER = None
SEP = b"\x1f"

# (request line, reply) in the order sent to one worker.
CONTROL_CASES = [
    (b":ping", b"=pong"),
    (b":ping\r", b"=pong"),
    (b":ping" + SEP, b"!unknown control command: :ping "),
    (b":PING", b"!unknown control command: :PING"),
    (b":ping ", b"!unknown control command: :ping "),
    (b":ping\r\r", b"!unknown control command: :ping "),
    (b":", b"!unknown control command: :"),
    (b":" + SEP + SEP, b"!unknown control command: :  "),
    (b":a\rb", b"!unknown control command: :a b"),
    (b":quit" + SEP, b"!unknown control command: :quit "),
    (b":clear" + SEP + b"x", b"!unknown control command: :clear x"),
    (b":delete", b"!unknown control command: :delete"),
    (b":delete" + SEP + b"a" + SEP + b"b", b"!unknown control command: :delete a b"),
    (b":store" + SEP + b"a", b"!unknown control command: :store a"),
    (b":store" + SEP + b"a" + SEP + b"b" + SEP + b"c",
     b"!unknown control command: :store a b c"),
    (b":caf\xc3\xa9\x00\x01" + SEP + b"\xf4\x8f\xbf\xbf",
     b"!unknown control command: :caf\xc3\xa9\x00\x01 \xf4\x8f\xbf\xbf"),
    (b":store" + SEP + b"x" + SEP + b"1.0", b"=ok"),
    (b":store" + SEP + b"x" + SEP + b"1.0", b"=ok"),
    (b":store" + SEP + SEP, b"=ok"),
    (b":store" + SEP + b"a\rb" + SEP + b" [ ] \r", b"=ok"),
    (b":delete" + SEP + b"x", b"=ok"),
    (b":delete" + SEP + b"never stored", b"=ok"),
    (b":clear", b"=ok"),
    (b":clear", b"=ok"),
]

# Lines that are function calls of names the worker does not have.
CALL_CASES = [
    (SEP, b"!Function:  not found!"),
    (SEP + SEP + b"x", b"!Function:  not found!"),
    (b" :ping", b"!Function:  :ping not found!"),
    (b"\xef\xbb\xbf:ping", b"!Function: \xef\xbb\xbf:ping not found!"),
    (b"foo\rbar", b"!Function: foo bar not found!"),
    (b"foo\r\r", b"!Function: foo  not found!"),
    (b"nul\x00byte" + SEP + b"1.0", b"!Function: nul\x00byte not found!"),
    (b"@x", b"!Function: @x not found!"),
]


class Protocol(SessionTest):
    def test_control_commands(self):
        self.check_table(CONTROL_CASES)

    def test_function_call_lines(self):
        self.check_table(CALL_CASES)

    def test_empty_lines_get_no_reply(self):
        # A reply to either blank line would be read in place of "=pong".
        for blank in (b"", b"\r"):
            with self.subTest(blank=blank):
                self.worker.send(blank + b"\n")
                self.assertEqual(self.worker.ask(b":ping"), b"=pong")

    def test_crlf_line_ends(self):
        self.worker.send(b":ping\r\n")
        self.assertEqual(self.worker.read_line(), b"=pong")


class Quit(unittest.TestCase):
    def test_quit_ends_without_waiting_for_input(self):
        worker = Worker(WORKER)
        self.addCleanup(worker.close)
        self.assertEqual(worker.ask(b":quit"), b"=bye")
        # Input stays open: the worker must end by itself.
        self.assertEqual(worker.proc.wait(timeout=30), 0)
        out, err, _ = worker.finish()
        self.assertEqual((out, err), (b"", b""))


if __name__ == "__main__":
    WORKER = SessionTest.worker_path = sys.argv.pop(1)
    unittest.main()
