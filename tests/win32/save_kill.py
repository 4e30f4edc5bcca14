#!/usr/bin/env python3
"""Kills the Windows editor under Wine at random moments of a save of a 10 MB
configuration file, in command-line mode (`ferrowick-config.exe NAME`), and
checks after every kill that config.cfg holds the old or a new text whole.
Most kills fall while the new text is being written or renamed into place (a
temporary file beside config.cfg exists), the rest at random moments before.
The next save that is not killed removes what the killed ones left behind.
A case of its own saves through a symbolic link: the save replaces the file
the link names and the link stays a link.

Needs DISPLAY and WINEPREFIX (scripts/test-windows.sh).
Usage: save_kill.py --list | save_kill.py EDITOR [KILLS [CASE...]], with the
editor's .exe, the number of kills (50 by default) and the cases to run (all
by default).
"""

import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CRLF = "\r\n"
NAMES = ["Alpha", "Bravo-with-a-longer-name", "C"]
BULK = "".join(f"key{i:06d} = value {i} with some padding text to make it longer{CRLF}" for i in range(150000))


def text(name, bulk=BULK):
    return f"[player]{CRLF}name = {name}{CRLF}{CRLF}[bulk]{CRLF}{bulk}{CRLF}".encode()


def digest(data):
    return hashlib.sha256(data).hexdigest() if data is not None else None


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Scene:
    def __init__(self, exe):
        self.dir = tempfile.mkdtemp(prefix="ferrowick-kill-")
        self.exe = os.path.join(self.dir, "ferrowick-config.exe")
        shutil.copy(exe, self.exe)
        self.cfg = os.path.join(self.dir, "config.cfg")
        with open(self.cfg, "wb") as f:
            f.write(text("old"))
        with open(os.path.join(self.dir, "ferrowick-config.ini"), "wb") as f:
            f.write(f"[MainForm]{CRLF}Left=100{CRLF}Top=100{CRLF}{CRLF}[Settings]{CRLF}"
                    f"Filename={windows_path(self.cfg)}{CRLF}{CRLF}".encode())
        self.whole = {digest(text(name)) for name in NAMES + ["old"]}

    def temporaries(self):
        return [entry for entry in os.listdir(self.dir) if entry.startswith(".config.cfg.")]

    def start(self, name):
        return subprocess.Popen(["wine", self.exe, name], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                start_new_session=True)

    def wait_for_temporary(self, process, limit=120):
        """Seconds until a temporary file appears; None when the run ended first."""
        started = time.monotonic()
        while time.monotonic() - started < limit:
            if self.temporaries():
                return time.monotonic() - started
            if process.poll() is not None:
                return None
            time.sleep(0.001)
        return None


def kill(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def kills_case(exe, kills, failures):
    random.seed(os.environ.get("FERROWICK_KILL_SEED"))
    scene = Scene(exe)
    try:
        # One save left alone: when its temporary file shows and how long it lives.
        process = scene.start(NAMES[0])
        begin = time.monotonic()
        appeared = scene.wait_for_temporary(process)
        while scene.temporaries() and process.poll() is None:
            time.sleep(0.001)
        renamed = time.monotonic() - begin
        output = process.communicate(timeout=120)[0]
        if process.returncode != 0 or read(scene.cfg) != text(NAMES[0]):
            failures.append(f"an undisturbed save failed: exit {process.returncode}, {output[-300:]!r}")
        writing = max(renamed - (appeared or 0), 0.05)

        lost = during_save = strays_seen = 0
        for run in range(kills):
            process = scene.start(NAMES[(run + 1) % len(NAMES)])
            if run % 5 == 4:
                # Some kills before the new text is written at all: any moment of the run up to then.
                time.sleep(random.uniform(0, appeared or 1.0))
            else:
                if scene.wait_for_temporary(process) is not None:
                    during_save += 1
                # The kill's random moment within the write: a time to pick, not a thing to wait on.
                time.sleep(random.uniform(0, writing * 1.2))
            kill(process)
            content = read(scene.cfg)
            if digest(content) not in scene.whole:
                lost += 1
                failures.append(f"kill {run}: config.cfg is "
                                f"{'missing' if content is None else f'{len(content)} bytes, not a whole text'}")
                with open(scene.cfg, "wb") as f:
                    f.write(text("old"))
            if scene.temporaries():
                strays_seen += 1

        # A save left alone removes what the killed ones left.
        process = scene.start("Final")
        output = process.communicate(timeout=120)[0]
        if process.returncode != 0 or read(scene.cfg) != text("Final"):
            failures.append(f"the save after the kills failed: exit {process.returncode}, {output[-300:]!r}")
        left = sorted(set(os.listdir(scene.dir)) - {"config.cfg", "ferrowick-config.exe", "ferrowick-config.ini"})
        if left:
            failures.append(f"left behind after the next save: {left}")

        print(f"{kills} kills ({during_save} while the new text was written or renamed), {lost} lost, "
              f"{strays_seen} left a temporary file that the next save removed" + ("" if not left else " (not all)"))
    finally:
        shutil.rmtree(scene.dir, ignore_errors=True)


def symbolic_link_case(exe, kills, failures):
    """Through a symbolic link: the file it names is replaced, the link stays."""
    scene = Scene(exe)
    try:
        real = os.path.join(scene.dir, "real.cfg")
        os.rename(scene.cfg, real)
        os.symlink("real.cfg", scene.cfg)
        process = scene.start("Linked")
        output = process.communicate(timeout=120)[0]
        if process.returncode != 0 or not os.path.islink(scene.cfg) or read(real) != text("Linked"):
            failures.append(f"save through a link: exit {process.returncode}, link kept {os.path.islink(scene.cfg)}, "
                            f"file {'replaced' if read(real) == text('Linked') else 'not replaced'}")
    finally:
        shutil.rmtree(scene.dir, ignore_errors=True)


def in_place_kills_case(exe, kills, failures):
    """A hard-linked config.cfg is rewritten in place, with a copy of its old text beside it. Each
    save is killed once that copy shows, at once or a moment later; then, every other time, the
    game adds a line of its own, and the editor starts again and writes a name. That start must keep
    the game's line, and without one must find a whole text: never the text from before the kill put
    back over a later change."""
    random.seed(os.environ.get("FERROWICK_KILL_SEED"))
    scene = Scene(exe)
    # Half the size: every round is two whole runs, and each in-place save writes the file three times.
    bulk = BULK[:BULK.index("key075000")]
    try:
        with open(scene.cfg, "wb") as f:
            f.write(text("old", bulk))
        os.link(scene.cfg, os.path.join(scene.dir, "other.cfg"))

        def copies():
            return [entry for entry in os.listdir(scene.dir) if entry.endswith(".old")]

        # Each round waits for two whole in-place saves, each flushed three times:
        # 12 rounds keep the case well within its time.
        rounds = max(kills // 4, 1)
        killed_while_copied = 0
        for run in range(rounds):
            process = scene.start(NAMES[run % len(NAMES)])
            started = time.monotonic()
            while not copies() and process.poll() is None and time.monotonic() - started < 120:
                time.sleep(0.001)
            # Half of the kills at once, the rest a moment later: the copy lives only while the file is written.
            if run % 4 >= 2:
                time.sleep(random.uniform(0, 0.05))
            kill(process)
            killed_while_copied += bool(copies())
            game = f"fov = {run}{CRLF}".encode()
            if run % 2 == 0:
                with open(scene.cfg, "ab") as f:
                    f.write(game)
            process = scene.start("Next")
            output = process.communicate(timeout=120)[0]
            content = read(scene.cfg) or b""
            if process.returncode != 0:
                failures.append(f"round {run}: the start after the kill failed: exit {process.returncode}, "
                                f"{output[-300:]!r}")
            elif run % 2 == 0 and (game not in content or b"name = Next" not in content):
                failures.append(f"round {run}: the game's line or the name is missing after the next start")
            elif run % 2 == 1 and content != text("Next", bulk):
                failures.append(f"round {run}: {len(content)} bytes after the next start, not the whole text")
            if copies() or os.stat(scene.cfg).st_nlink != 2:
                failures.append(f"round {run}: copies {copies()}, {os.stat(scene.cfg).st_nlink} links")
            with open(scene.cfg, "wb") as f:
                f.write(text("old", bulk))
        print(f"{rounds} kills of in-place saves ({killed_while_copied} while the copy existed), "
              f"{(rounds + 1) // 2} followed by a change of the game's")
    finally:
        shutil.rmtree(scene.dir, ignore_errors=True)


CASES = {"kills": kills_case, "in-place-kills": in_place_kills_case, "symbolic-link": symbolic_link_case}


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    exe = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    wanted = sys.argv[3:] or list(CASES)
    unknown = [name for name in wanted if name not in CASES]
    if unknown:
        print(f"no case {', '.join(unknown)}; there are: {' '.join(CASES)}", file=sys.stderr)
        return 2
    failed = 0
    for name in wanted:
        print(f"--- {name}")
        failures = []
        CASES[name](exe, kills, failures)
        for failure in failures:
            print(f"FAIL [{name}]:", failure)
        failed += bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
