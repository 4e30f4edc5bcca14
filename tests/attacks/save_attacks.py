#!/usr/bin/env python3
"""Attacks the built editor's command-line save the way a user's machine would.

Each attack runs the real executable (QT_QPA_PLATFORM=offscreen, command-line
mode: `ferrowick-config NAME` writes NAME into the configuration file that the
editor state file beside the executable remembers) and checks afterwards that
the configuration file and the editor state file hold their old or their new
text whole, that the exit code and the message say what happened, and that no
stray file is left in the folders.

  kill      SIGKILL at random moments of a save of a large file
  inject    strace error injection at every file call the run makes on our files
  full      saves onto a full tmpfs (plain file, hard-linked file, state file)
  fsize     saves under a file-size limit (prlimit --fsize)
  together  four saves at once into a hard-linked file, and into a plain one

Needs root (tmpfs mounts), strace and prlimit. Not part of the test suite: it
takes minutes. Usage: tests/attacks/save_attacks.py [--exe build/ferrowick-config]
[--kills 300] [attack ...]
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tempfile.gettempdir())
CRLF = "\r\n"
NAMES = ["Alpha", "Bravo-a-longer-name", "C", "Delta-" + "d" * 40]
LONG_NAME = "Echo-" + "e" * 9000  # grows the file by more than a page
ERRORS = {"EIO": 5, "ENOSPC": 28, "EACCES": 13, "EINTR": 4, "EFBIG": 27}
MESSAGES = {"EFOpenError": "は開けません", "EFCreateError": "を作成できません", "EWriteError": "ストリームへの書き込みエラー"}


def config_text(name, lines):
    bulk = "".join(f"key{i:06d} = value {i} with some padding text{CRLF}" for i in range(lines))
    return f"[player]{CRLF}name = {name}{CRLF}{CRLF}[bulk]{CRLF}{bulk}{CRLF}"


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def write(path, data):
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


class Scene:
    """A folder holding the executable, its state file and a configuration file."""

    def __init__(self, exe, lines=200, config_dir=None, hard_link=False, exe_dir=None):
        self.dir = exe_dir or tempfile.mkdtemp(prefix="ferrowick-attack-")
        self.exe = os.path.join(self.dir, "ferrowick-config")
        shutil.copy(exe, self.exe)
        self.state = self.exe + ".ini"
        self.config_dir = config_dir or self.dir
        self.config = os.path.join(self.config_dir, "config.cfg")
        self.other = os.path.join(self.config_dir, "other.cfg") if hard_link else None
        self.lines = lines
        self.texts = {name: config_text(name, lines).encode() for name in ["old", LONG_NAME] + NAMES}
        write(self.config, self.texts["old"])
        if hard_link:
            os.link(self.config, self.other)
        write(self.state, f"[MainForm]{CRLF}Left=100{CRLF}Top=100{CRLF}{CRLF}[Settings]{CRLF}"
                          f"Filename={self.config}{CRLF}{CRLF}")
        self.state_texts = {read(self.state)}

    def expected_entries(self):
        folders = {self.dir: {"ferrowick-config", "ferrowick-config.ini"}}
        folders.setdefault(self.config_dir, set()).update({"config.cfg"} | ({"other.cfg"} if self.other else set()))
        return folders

    def strays(self, extra_ok=("filler",)):
        found = []
        for folder, names in self.expected_entries().items():
            for entry in os.listdir(folder):
                if entry not in names and entry not in extra_ok:
                    found.append(os.path.join(folder, entry))
        return found

    def run(self, name, prefix=(), timeout=60, **kwargs):
        return subprocess.run(list(prefix) + [self.exe, name], env=ENV, capture_output=True, timeout=timeout,
                              **kwargs)

    def config_is_whole(self):
        content = read(self.config)
        return content in self.texts.values(), content

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def error_of(stderr):
    text = stderr.decode("utf-8", "replace")
    for kind, message in MESSAGES.items():
        if kind in text and message in text:
            return kind
    return None


class Tally:
    def __init__(self, title):
        self.title = title
        self.counts = {}
        self.faults = []

    def add(self, key):
        self.counts[key] = self.counts.get(key, 0) + 1

    def fault(self, text):
        self.faults.append(text)

    def report(self):
        print(f"== {self.title}")
        for key, count in sorted(self.counts.items()):
            print(f"   {count:5d}  {key}")
        print(f"   faults: {len(self.faults)}")
        for text in self.faults[:20]:
            print(f"     {text}")
        return not self.faults


def attack_kill(exe, kills):
    tally = Tally(f"SIGKILL at random moments ({kills} runs, 9.7 MB file)")
    scene = Scene(exe, lines=200000)
    durations = []
    for name in ["Alpha", "old", "Alpha"]:
        started = time.monotonic()
        scene.run(name)
        durations.append(time.monotonic() - started)
    duration = min(durations)
    scene.state_texts.add(read(scene.state))
    rng = random.Random(int(os.environ.get("ATTACK_SEED", time.time())))
    for _ in range(kills):
        before = read(scene.config)
        name = rng.choice(NAMES)
        process = subprocess.Popen([scene.exe, name], env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(duration * 0.2, duration))  # start-up takes the first fifth or so
        process.send_signal(signal.SIGKILL)
        process.wait()
        whole, content = scene.config_is_whole()
        if not whole:
            tally.fault(f"config damaged after a kill: {None if content is None else len(content)} bytes")
            write(scene.config, scene.texts["old"])
        if read(scene.state) not in scene.state_texts:
            tally.fault("state file damaged after a kill")
        for path in scene.strays():
            # A kill between giving the new file its name and the rename leaves
            # that file, holding the new text whole; anything else is a fault.
            match = TEMPORARY.match(os.path.basename(path))
            named = match.group(1) if match else None
            whole_new = (named == "config.cfg" and read(path) in scene.texts.values()) or (
                named == "ferrowick-config.ini" and read(path) in scene.state_texts)
            if whole_new:
                tally.add("left a named new file whole (killed between naming it and the rename)")
            else:
                tally.fault(f"left behind: {path}")
            os.unlink(path)
        tally.add("ended before it finished" if process.returncode == -signal.SIGKILL else "finished")
        tally.add("config replaced by this run" if content != before else "config unchanged by this run")
    scene.remove()
    return tally.report()


# The calls the file layer makes, as strace names them on x86-64.
TEMPORARY = re.compile(r"^\.(.+)\.\d+-[A-Za-z0-9]{12}$")
FILE_CALLS = ["newfstatat", "stat", "lstat", "openat", "read", "write", "pwrite64", "fstat", "close", "readlink",
              "fsync", "fchmod", "fchown", "fallocate", "ftruncate", "rename", "renameat", "renameat2", "unlink",
              "linkat", "flock", "flistxattr", "fgetxattr", "fsetxattr", "fremovexattr", "mkdir", "ioctl",
              "getdents64"]
LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)$")


def touches_our_files(scene, call, rest):
    marks = [scene.config, scene.state, scene.other or scene.config, "/proc/self/fd/", "O_TMPFILE", "(deleted)",
             f'"{scene.dir}/."', f"<{scene.dir}>", f'"{scene.config_dir}/."', f"<{scene.config_dir}>"]
    if call == "readlink":  # the executable's path, which names the state file
        return rest.startswith('"/proc/self/exe"') and ", 256)" in rest
    return any(mark in rest for mark in marks)


def our_calls(scene, trace):
    """(call, occurrence within that call's sequence of the main thread, line) of each call on our files."""
    occurrences = {}
    found = []
    main = None
    for line in trace.splitlines():
        match = LINE.match(line)
        if not match:
            continue
        pid, call, rest = match.groups()
        main = main or pid
        if pid != main:
            continue
        occurrences[call] = occurrences.get(call, 0) + 1
        if call in FILE_CALLS and touches_our_files(scene, call, rest):
            found.append((call, occurrences[call], line[len(pid):].strip()))
    return found


def first_argument(line):
    """The first path or descriptor's file of a traced line, with random parts taken out."""
    match = re.search(r'"([^"]*)"|<([^>]*)>', line.split("(", 1)[1] if "(" in line else line)
    text = (match.group(1) or match.group(2)) if match else ""
    text = re.sub(r"ferrowick-attack-\w+", "D", text)
    return re.sub(r"#\d+|\.[A-Za-z0-9]{12}$", "#", text)


def attack_inject(exe, hard_link, only=None):
    kind = "hard-linked file" if hard_link else "plain file"
    tally = Tally(f"strace error injection at each file call on our files ({kind})")
    scene = Scene(exe, hard_link=hard_link)
    traced = subprocess.run(["strace", "-f", "-qq", "-y", "-e", "trace=" + ",".join(FILE_CALLS), "-o", "/dev/stdout",
                             scene.exe, "Alpha"], env=ENV, capture_output=True, text=True, errors="replace")
    calls = our_calls(scene, traced.stdout)
    baseline_dir = scene.dir.encode()
    new_state_text = read(scene.state)
    tally.add(f"file calls on our files per run: {len(calls)}")
    for call in sorted({call for call, _, _ in calls}):
        tally.add(f"  injected at {call}: {sum(1 for c, _, _ in calls if c == call)} calls x {len(ERRORS)} errors")
    scene.remove()
    for call, occurrence, line in calls:
        if only and call not in only:
            continue
        for error, number in ERRORS.items():
            scene = Scene(exe, hard_link=hard_link)
            new_state = new_state_text.replace(baseline_dir, scene.dir.encode())
            scene.state_texts.add(new_state)
            log = scene.dir + ".strace"
            run = subprocess.run(["strace", "-f", "-qq", "-y", "-o", log, "-e", "trace=" + call, "-e",
                                  f"inject={call}:error={error}:when={occurrence}", scene.exe, "Alpha"], env=ENV,
                                 capture_output=True, timeout=60)
            injected = [l for l in open(log, errors="replace").read().splitlines() if "(INJECTED)" in l]
            os.unlink(log)
            where = f"{call}#{occurrence} {error}: {line[:120]}"
            if len(injected) != 1 or first_argument(injected[0].split(None, 1)[1]) != first_argument(line):
                tally.add("injection missed its call (not counted)")
                scene.remove()
                continue
            whole, content = scene.config_is_whole()
            saved = content == scene.texts["Alpha"]
            state_ok = read(scene.state) in scene.state_texts
            reported = error_of(run.stderr)
            if not whole:
                tally.fault(f"config damaged: {where}")
            if not state_ok:
                tally.fault(f"state file damaged: {where}")
            if run.returncode == 0 and not saved:
                tally.fault(f"exit 0 but the name was not saved: {where}")
            if run.returncode == 0 and read(scene.state) != new_state:
                tally.fault(f"exit 0 but the state file was not saved: {where}")
            if run.returncode not in (0, 1):
                tally.fault(f"exit code {run.returncode}: {where}")
            if run.returncode == 1 and reported is None:
                tally.fault(f"exit 1 without a file error: {where}: {run.stderr[-200:]!r}")
            if error == "ENOSPC" and reported not in (None, "EWriteError", "EFOpenError"):
                tally.fault(f"full disk shown as {reported}: {where}")
            stray = scene.strays()
            if stray:
                tally.fault(f"left behind {stray}: {where}")
            if scene.other and os.stat(scene.config).st_ino != os.stat(scene.other).st_ino:
                tally.fault(f"hard link broken: {where}")
            tally.add("exit 0, saved" if run.returncode == 0 else f"exit {run.returncode}, {reported}, "
                      + ("config saved (state file failed)" if saved else "config unchanged"))
            scene.remove()
    return tally.report()


def mount_tmpfs(path, size):
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", path], check=True)


def fill(folder):
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while True:
            os.write(fd, b"f" * 4096)
    except OSError:
        pass
    finally:
        os.close(fd)


def attack_full(exe):
    tally = Tally("saves onto a full tmpfs")
    for case in ["plain config", "hard-linked config, growing", "state file"]:
        mount_point = tempfile.mkdtemp(prefix="ferrowick-full-")
        try:
            if case == "state file":
                # The executable and its state file on the full file system, the configuration file elsewhere.
                mount_tmpfs(mount_point, "16m")
                scene = Scene(exe, exe_dir=mount_point, config_dir=tempfile.mkdtemp(prefix="ferrowick-config-"))
            else:
                mount_tmpfs(mount_point, "256k")
                scene = Scene(exe, lines=2000, config_dir=mount_point, hard_link=case.startswith("hard"))
            fill(mount_point)
            before_state = read(scene.state)
            run = scene.run(LONG_NAME)
            content = read(scene.config)
            reported = error_of(run.stderr)
            tally.add(f"{case}: exit {run.returncode}, {reported}")
            if run.returncode != 1 or reported != "EWriteError":
                tally.fault(f"{case}: exit {run.returncode}, {reported}")
            if case == "state file":
                if read(scene.state) != before_state:
                    tally.fault(f"{case}: state file changed")
                if content != scene.texts[LONG_NAME]:
                    tally.fault(f"{case}: the configuration file was not saved")
            elif content != scene.texts["old"]:
                tally.fault(f"{case}: config changed")
            stray = scene.strays()
            if stray:
                tally.fault(f"{case}: left behind {stray}")
            shutil.rmtree(scene.config_dir if scene.config_dir != mount_point else scene.dir, ignore_errors=True)
        finally:
            subprocess.run(["umount", mount_point])
            os.rmdir(mount_point)
    return tally.report()


def attack_fsize(exe):
    tally = Tally("saves under a file-size limit (prlimit --fsize=65536, 490 KB file)")
    for hard_link in (False, True):
        case = "hard-linked" if hard_link else "plain"
        scene = Scene(exe, lines=10000, hard_link=hard_link)
        run = scene.run("Delta-" + "d" * 40, prefix=["prlimit", "--fsize=65536"])
        reported = error_of(run.stderr)
        tally.add(f"{case}: exit {run.returncode}, {reported}")
        if run.returncode != 1 or reported != "EWriteError":
            tally.fault(f"{case}: exit {run.returncode} ({'signal' if run.returncode < 0 else 'code'}), {reported}")
        if read(scene.config) != scene.texts["old"]:
            tally.fault(f"{case}: config changed")
        if scene.strays():
            tally.fault(f"{case}: left behind {scene.strays()}")
        scene.remove()
    return tally.report()


def attack_together(exe, rounds=40):
    tally = Tally(f"four saves at once ({rounds} rounds each)")
    for hard_link in (True, False):
        case = "hard-linked" if hard_link else "plain"
        scene = Scene(exe, lines=20000, hard_link=hard_link)
        for _ in range(rounds):
            processes = [subprocess.Popen([scene.exe, name], env=ENV, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL) for name in NAMES]
            codes = [p.wait() for p in processes]
            content = read(scene.config)
            winner = next((name for name in NAMES if scene.texts[name] == content), None)
            tally.add(f"{case}: won by {winner}")
            if winner is None:
                tally.fault(f"{case}: no writer's whole text ({None if content is None else len(content)} bytes)")
                write(scene.config, scene.texts["old"])
            if any(codes):
                tally.fault(f"{case}: exit codes {codes}")
            if scene.strays():
                tally.fault(f"{case}: left behind {scene.strays()}")
            if hard_link and os.stat(scene.config).st_ino != os.stat(scene.other).st_ino:
                tally.fault(f"{case}: hard link broken")
        scene.remove()
    return tally.report()


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default=os.path.join(root, "build", "ferrowick-config"))
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("attacks", nargs="*", default=["kill", "inject", "full", "fsize", "together"])
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    results = []
    for attack in args.attacks:
        if attack == "kill":
            results.append(attack_kill(exe, args.kills))
        elif attack == "inject":
            only = os.environ.get("ATTACK_INJECT_ONLY", "").split(",") if os.environ.get("ATTACK_INJECT_ONLY") else None
            results.append(attack_inject(exe, hard_link=False, only=only))
            results.append(attack_inject(exe, hard_link=True, only=only))
        elif attack == "full":
            results.append(attack_full(exe))
        elif attack == "fsize":
            results.append(attack_fsize(exe))
        elif attack == "together":
            results.append(attack_together(exe))
        else:
            parser.error(f"no attack {attack}")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
