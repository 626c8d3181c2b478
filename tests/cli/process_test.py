"""tavrel-sim as a process: interrupts, failed writes to standard output, the
summary path checked before anything runs, the process's memory cap.

Usage: process_test.py PATH_TO_TAVREL_SIM
"""
import array
import fcntl
import os
import re
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

SIM = None


def start(args, **kwargs):
    return subprocess.Popen([SIM] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)


def wait_until_ready(child, timeout=60):
    """Returns once the child has its SIGINT and SIGTERM handlers in place (it
    shows them caught in /proc): from then on either signal is a stop request,
    whatever the child is doing."""
    wanted = (1 << (signal.SIGINT - 1)) | (1 << (signal.SIGTERM - 1))
    deadline = time.monotonic() + timeout
    while True:
        assert child.poll() is None, "the child ended before it was ready"
        with open(f"/proc/{child.pid}/status") as status:
            caught = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
        if caught & wanted == wanted:
            return
        assert time.monotonic() < deadline, "the child never installed its handlers"
        time.sleep(0.01)


class Interrupt(unittest.TestCase):
    def test_batch_closes_its_file_with_whole_lines(self):
        cases = [
            (signal.SIGINT, []),
            (signal.SIGTERM, []),
            (signal.SIGINT, ["--streams", "independent", "--jobs", "2"]),
        ]
        for sig, streams in cases:
            with self.subTest(signal=sig.name, streams=streams), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "result.txt")
                child = start(["--seed", "1", "--batch", "--trials", "1000000", "--T", "2000", "--out", path] + streams)
                # Lines reach the file in 64 KiB pieces: wait for the first.
                deadline = time.monotonic() + 60
                while not (os.path.exists(path) and os.path.getsize(path) > 0):
                    self.assertLess(time.monotonic(), deadline, "no line was written")
                    self.assertIsNone(child.poll(), "the batch ended by itself")
                    time.sleep(0.05)
                child.send_signal(sig)
                out, err = child.communicate(timeout=30)
                self.assertEqual(child.returncode, 130)
                self.assertEqual(out, b"")
                match = re.fullmatch(rb"tavrel-sim: interrupted after (\d+) runs; the result file holds their lines\n", err)
                self.assertIsNotNone(match, err)
                runs = int(match.group(1))

                with open(path, "rb") as file:
                    data = file.read()
                self.assertTrue(data.endswith(b"\r\n"))
                lines = data[:-2].decode("cp932").split("\r\n")
                labels = lines[3]  # after two empty lines and the parameter line
                trial_lines = [line for line in lines if line.startswith("試行 ")]
                self.assertEqual(len(trial_lines), runs)
                self.assertGreater(runs, 0)
                for number, line in enumerate(trial_lines, 1):
                    self.assertTrue(line.startswith(f"試行 {number}\t"), line)
                    self.assertEqual(line.count("\t"), labels.count("\t"), line)

    def test_single_run_prints_nothing(self):
        child = start(["--seed", "1", "--T", "1e9"])
        wait_until_ready(child)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=10)
        self.assertEqual((child.returncode, out, err), (130, b"", b"tavrel-sim: interrupted\n"))


    def test_stops_inside_long_erlang_draws(self):
        # Each of these would take hours: one draw of order r or k takes
        # seconds. The stop must end it at once; 30 s is only a guard.
        cases = [
            ("huge r", signal.SIGINT, ["--T", "1000", "--r", "2147483647"], b"tavrel-sim: interrupted\n"),
            ("huge k", signal.SIGTERM, ["--T", "1000", "--k", "2147483647", "--s", "1", "--lambda", "0.5", "--mu", "1",
                                       "--allow-overload"], b"tavrel-sim: interrupted\n"),
            ("batch, huge r, two threads", signal.SIGINT,
             ["--batch", "--T", "1000", "--trials", "3", "--r", "1000000000", "--streams", "independent", "--jobs", "2"],
             b"tavrel-sim: interrupted after 0 runs; the result file holds their lines\n"),
            ("batch, huge k", signal.SIGTERM,
             ["--batch", "--T", "1000", "--trials", "3", "--s", "1", "--k", "1000000000"],
             b"tavrel-sim: interrupted after 0 runs; the result file holds their lines\n"),
        ]
        for why, sig, args, message in cases:
            with self.subTest(why), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "result.txt")
                child = start(["--seed", "1", "--out", path] + args if "--batch" in args else ["--seed", "1"] + args)
                wait_until_ready(child)
                child.send_signal(sig)
                out, err = child.communicate(timeout=30)
                self.assertEqual((child.returncode, out, err), (130, b"", message))

    @unittest.skipIf(os.environ.get("TAVREL_TSAN"), "ThreadSanitizer delivers no signal to a thread blocked in a write")
    def test_second_signal_of_either_kind_ends_the_process(self):
        # A table of 40 000 servers written to a pipe nobody reads: the write
        # blocks, the stop request of a SIGINT cannot be seen, and a SIGTERM
        # after it must end the process.
        read_end, write_end = os.pipe()
        child = subprocess.Popen([SIM, "--seed", "1", "--T", "10", "--s", "40000", "--lambda", "1", "--mu", "1"],
                                 stdout=write_end, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            capacity = fcntl.fcntl(read_end, 1032)  # F_GETPIPE_SZ
            deadline = time.monotonic() + 60
            while True:  # the pipe full: the child is blocked in its write
                waiting = array.array("i", [0])
                fcntl.ioctl(read_end, termios.FIONREAD, waiting)
                if waiting[0] >= capacity:
                    break
                self.assertIsNone(child.poll(), "the run ended without filling the pipe")
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.01)
            child.send_signal(signal.SIGINT)
            child.send_signal(signal.SIGTERM)
            child.wait(timeout=30)
            self.assertEqual(child.returncode, -signal.SIGTERM)
        finally:
            os.close(read_end)


class SummaryPath(unittest.TestCase):
    def test_the_result_file_under_another_name_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            result = os.path.join(folder, "result.txt")
            os.mkdir(os.path.join(folder, "sub"))
            names = {
                "symbolic link": "link.csv",
                "hard link": "hard.csv",
                "another spelling": "sub/../result.txt",
            }
            with open(result, "wb") as file:
                file.write(b"old lines\r\n")
            os.symlink("result.txt", os.path.join(folder, names["symbolic link"]))
            os.link(result, os.path.join(folder, names["hard link"]))
            for why, name in names.items():
                with self.subTest(why):
                    run = subprocess.run([SIM, "--seed", "1", "--batch", "--trials", "1", "--out", result, "--summary",
                                          os.path.join(folder, name)], capture_output=True)
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(run.stdout, b"")
                    self.assertRegex(run.stderr, rb"^tavrel-sim: --summary '.*' is the result file '.*'; give the summary "
                                                 rb"another path\n$")
                    with open(result, "rb") as file:
                        self.assertEqual(file.read(), b"old lines\r\n")
            # A link to a result file not yet made, and the default name.
            os.remove(result)
            os.symlink("result.txt", os.path.join(folder, "dangling.csv"))
            for why, args in [("dangling link", ["--out", result, "--summary", os.path.join(folder, "dangling.csv")]),
                              ("default result file", ["--summary", "./Tavrel_data.txt"])]:
                with self.subTest(why):
                    run = subprocess.run([SIM, "--seed", "1", "--batch", "--trials", "1"] + args, capture_output=True,
                                         cwd=folder)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertFalse(os.path.exists(result))
                    self.assertFalse(os.path.exists(os.path.join(folder, "Tavrel_data.txt")))

    def test_an_unwritable_summary_is_refused_before_any_run(self):
        with tempfile.TemporaryDirectory() as folder:
            result = os.path.join(folder, "result.txt")
            for why, summary, reason in [("a folder", folder, "Is a directory"),
                                         ("a missing folder", os.path.join(folder, "missing", "s.csv"),
                                          "No such file or directory")]:
                with self.subTest(why):
                    # A batch of hours: refused at once, nothing is made.
                    run = subprocess.run([SIM, "--seed", "1", "--batch", "--trials", "1000000", "--T", "100000",
                                          "--out", result, "--summary", summary], capture_output=True, timeout=30)
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(run.stderr.decode(), f"集計ファイル {summary} を開けません: {reason}\n")
                    self.assertFalse(os.path.exists(result))


class MemoryCap(unittest.TestCase):
    def test_one_cap_for_every_run_in_flight(self):
        # Two overloaded runs side by side, each line growing without end:
        # together they may hold the cap, not twice it.
        cap_mb = 128
        with tempfile.TemporaryDirectory() as folder:
            pid = os.fork()
            if pid == 0:
                os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
                os.dup2(os.open(os.path.join(folder, "err"), os.O_WRONLY | os.O_CREAT), 2)
                os.execve(SIM, [SIM, "--seed", "1", "--batch", "--streams", "independent", "--jobs", "2", "--s", "1",
                                "--k", "1", "--mu", "1", "--lambda", "1e7", "--T", "100", "--trials", "2",
                                "--out", os.path.join(folder, "result.txt")],
                          dict(os.environ, TAVREL_MAX_LINE_MB=str(cap_mb)))
            _, status, usage = os.wait4(pid, 0)
            with open(os.path.join(folder, "err"), "rb") as err:
                self.assertEqual(err.read(), b"Memory Allocation Error!!!!\n")
            self.assertEqual(os.waitstatus_to_exitcode(status), 1)
            if not os.environ.get("TAVREL_SANITIZED"):
                self.assertLess(usage.ru_maxrss * 1024, cap_mb * 1.1 * 2**20)


class FailedWrite(unittest.TestCase):
    def test_is_an_error_with_its_reason(self):
        cases = [
            ("disk full", ["--seed", "1", "--T", "30"], {}, b"No space left on device"),
            ("usage to a full disk", ["--help"], {}, b"No space left on device"),
            ("standard output closed", ["--seed", "1", "--T", "30"], dict(preexec_fn=lambda: os.close(1)),
             b"Bad file descriptor"),
        ]
        for why, args, extra, reason in cases:
            with self.subTest(why), open("/dev/full", "wb") as full:
                result = subprocess.run([SIM] + args, stdout=full, stderr=subprocess.PIPE, **extra)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr, b"tavrel-sim: cannot write to standard output: " + reason + b"\n")

    def test_closed_standard_error_keeps_messages_out_of_the_result_file(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "result.txt")
            result = subprocess.run([SIM, "--seed", "1", "--batch", "--trials", "1", "--lambda", "0.000001", "--T", "1",
                                     "--out", path], stdout=subprocess.PIPE, preexec_fn=lambda: os.close(2))
            self.assertEqual(result.returncode, 0)
            with open(path, "rb") as file:
                self.assertNotIn("来客数".encode("cp932"), file.read())


if __name__ == "__main__":
    SIM = sys.argv.pop(1)
    unittest.main()
