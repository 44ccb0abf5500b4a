#!/usr/bin/env python3
"""The terminal editor in tmux (100 by 30) beside its anchors, in one run.

terminal_bench.py EDITOR CCMAKE_BUILD_DIR HOSTING_FILE CHECKER [RUNS]

- start to the first full screen: a shell printing one line (the floor),
  ccmake opening a build directory, the editor with no file and with the
  hosting file;
- a key press to the screen changed (the page keys, F7 and F8);
- CPU time over 10 s of idle, the editor beside ccmake;
- peak memory, the editor beside the file checker reading the same file
  (and the time the checker takes to read it);
- bytes on the wire over a pseudo-terminal of 80 by 24 (xterm-256color,
  UTF-8): the first screen, the editor beside ccmake; then what a key sends,
  Tab between two fields beside ccmake's next entry, a character typed,
  the next page and a property window opened.

Times come from looking at the screen with tmux capture-pane until the text
shows: each look costs about a millisecond, which every figure carries.
"""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import termios
import subprocess
import sys
import tempfile
import time

SOCKET = f"qm-bench-{os.getpid()}"


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=check, capture_output=True,
                          text=True).stdout


def screen():
    return tmux("capture-pane", "-p", "-t", "bench:run", check=False)


def wait_for(text, timeout=20.0):
    deadline = time.monotonic() + timeout
    while text not in screen():
        if time.monotonic() > deadline:
            raise RuntimeError(f"the screen never showed {text!r}:\n{screen()}")


def start(command, env):
    """Starts `command` in a new window; returns the time it was asked for."""
    prefix = " ".join(f"{name}='{value}'" for name, value in env.items())
    began = time.monotonic()
    tmux("new-window", "-d", "-t", "bench:", "-n", "run", f"{prefix} exec {command}")
    return began


def stop():
    tmux("kill-window", "-t", "bench:run", check=False)
    time.sleep(0.05)


def pane_pid():
    return int(tmux("display-message", "-p", "-t", "bench:run", "#{pane_pid}").strip())


def first_screen(command, text, env, runs):
    times = []
    for _ in range(runs):
        began = start(command, env)
        wait_for(text)
        times.append((time.monotonic() - began) * 1000)
        stop()
    return statistics.median(times)


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as stat:
        return int(stat.read().split()[0])


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def idle_cpu_ms(command, text, env, seconds=10):
    start(command, env)
    wait_for(text)
    time.sleep(0.5)
    pid = pane_pid()
    before = cpu_ns(pid)
    time.sleep(seconds)
    used = (cpu_ns(pid) - before) / 1e6
    stop()
    return used


def key_latency_ms(command, env, presses):
    start(command, env)
    wait_for("QuillMarsh Preferences")
    times = []
    pages = ["[ Basic Settings ]", "[ Servers ]"]
    for i in range(presses):
        key, shown = ("F8", pages[1]) if i % 2 == 0 else ("F7", pages[0])
        began = time.monotonic()
        tmux("send-keys", "-t", "bench:run", key)
        wait_for(shown)
        times.append((time.monotonic() - began) * 1000)
    stop()
    return statistics.median(times), max(times)


def editor_peak_kib(command, text, env):
    start(command, env)
    wait_for(text)
    peak = peak_kib(pane_pid())
    stop()
    return peak


def checker_ms(checker, file, runs):
    times = []
    for _ in range(runs):
        began = time.monotonic()
        subprocess.run([checker, file], stdout=subprocess.DEVNULL, check=False)
        times.append((time.monotonic() - began) * 1000)
    return statistics.median(times)


def checker_peak_kib(checker, file):
    # GNU time starts the checker from a small process of its own: the peak of
    # a child of this Python process would count the pages it shared with it.
    timed = subprocess.run(["/usr/bin/time", "-f", "%M", checker, file], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(timed.stderr.split()[-1])


def spawn_on_pty(argv, env):
    """Starts argv on a new pseudo-terminal of 80 by 24; returns pid and master."""
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        os.execvpe(argv[0], argv, env)
    return pid, master


def bytes_until_quiet(master, quiet=0.3, first=10.0):
    """What the program writes until it has been quiet for `quiet` seconds."""
    got = b""
    deadline = time.monotonic() + first
    while True:
        wait = quiet if got else max(deadline - time.monotonic(), 0)
        ready, _, _ = select.select([master], [], [], wait)
        if not ready:
            return got
        try:
            chunk = os.read(master, 65536)
        except OSError:
            return got
        if not chunk:
            return got
        got += chunk


def wire_bytes(argv, env, keys):
    """The bytes of the first screen, then of each (name, bytes) key in turn."""
    env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", **env)
    pid, master = spawn_on_pty(argv, env)
    counts = [("first screen", len(bytes_until_quiet(master)))]
    for name, key in keys:
        os.write(master, key)
        counts.append((name, len(bytes_until_quiet(master, first=2.0))))
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(master)
    return counts


def print_wire_bytes(editor, build_dir, env):
    # The editor opens on the Directory field: Tab goes to the next field.
    # F8 shows the Servers page: Tab Tab Return makes a server, Tab Return
    # opens its properties.
    editor_keys = [("Tab, a field to the next", b"\t"), ("Shift+Tab back", b"\x1b[Z"),
                   ("a character typed", b"x"), ("F8, the next page", b"\x1b[19~"),
                   ("Tab Tab Return, a new server", b"\t\t\r"),
                   ("Tab Return, its property window", b"\t\r")]
    # ccmake keeps its cursor keys in application mode.
    ccmake_keys = [("Down, the next entry", b"\x1bOB"), ("Down again", b"\x1bOB")]
    ccmake = wire_bytes(["ccmake", build_dir], {}, ccmake_keys)
    ours = wire_bytes([editor], env, editor_keys)
    print("bytes on the wire, pseudo-terminal 80x24, xterm-256color, UTF-8:")
    print(f"  ccmake, first screen              {ccmake[0][1]:6d}")
    print(f"  terminal editor, first screen     {ours[0][1]:6d}  "
          f"({ours[0][1] / ccmake[0][1]:.2f} x ccmake)")
    for name, count in ccmake[1:]:
        print(f"  ccmake, {name:26s}{count:6d}")
    for name, count in ours[1:]:
        print(f"  terminal editor, {name}: {count}")


def main():
    editor, build_dir, hosting, checker = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 20
    tmux("-f", "/dev/null", "new-session", "-d", "-s", "bench", "-x", "100", "-y", "30")
    try:
        with tempfile.TemporaryDirectory() as empty:
            print_wire_bytes(editor, build_dir, {"QUILLMARSH_ENV": f"{empty}/env",
                                                 "QUILLMARSH_ENVARC": f"{empty}/envarc"})
        with tempfile.TemporaryDirectory() as empty, tempfile.TemporaryDirectory() as loaded:
            os.makedirs(f"{loaded}/env")
            with open(hosting, "rb") as source, open(f"{loaded}/env/quillmarsh.prefs", "wb") as copy:
                copy.write(source.read())
            empty_env = {"QUILLMARSH_ENV": f"{empty}/env", "QUILLMARSH_ENVARC": f"{empty}/envarc"}
            loaded_env = {"QUILLMARSH_ENV": f"{loaded}/env",
                          "QUILLMARSH_ENVARC": f"{loaded}/envarc"}
            ready = "Tab next"
            print(f"first full screen in tmux 100x30, median of {runs}:")
            floor = first_screen("sh -c 'echo one-line; sleep 60'", "one-line", {}, runs)
            ccmake = first_screen(f"ccmake {build_dir}", "CMake Version", {}, runs)
            alone = first_screen(editor, ready, empty_env, runs)
            hosting_start = first_screen(editor, ready, loaded_env, runs)
            print(f"  shell printing one line   {floor:7.1f} ms")
            print(f"  ccmake on a build dir     {ccmake:7.1f} ms")
            print(f"  terminal editor, no file  {alone:7.1f} ms  ({alone / ccmake:.2f} x ccmake)")
            print(f"  terminal editor, hosting  {hosting_start:7.1f} ms  "
                  f"({hosting_start / alone:.2f} x no file)")
            read = checker_ms(checker, hosting, runs)
            bound = alone + 1.2 * read
            print(f"  the file checker reading the hosting file, to its end: {read:.1f} ms")
            print(f"  no file + 1.2 x the checker's read: {bound:.1f} ms, the start with the file "
                  f"{'within' if hosting_start <= bound else 'over'} by "
                  f"{abs(bound - hosting_start):.1f} ms")
            median, worst = key_latency_ms(editor, empty_env, 2 * runs)
            print(f"key press to screen changed, {2 * runs} presses: median {median:.1f} ms, "
                  f"worst {worst:.1f} ms")
            print("CPU time over 10 s idle:")
            print(f"  ccmake                    {idle_cpu_ms(f'ccmake {build_dir}', 'CMake Version', {}):7.3f} ms")
            print(f"  terminal editor           {idle_cpu_ms(editor, ready, empty_env):7.3f} ms")
            print("peak memory:")
            print(f"  file checker, hosting     {checker_peak_kib(checker, hosting) / 1024:7.1f} MiB")
            alone_kib = editor_peak_kib(editor, ready, empty_env)
            hosting_kib = editor_peak_kib(editor, ready, loaded_env)
            print(f"  terminal editor, no file  {alone_kib / 1024:7.1f} MiB")
            print(f"  terminal editor, hosting  {hosting_kib / 1024:7.1f} MiB  "
                  f"({(hosting_kib - alone_kib) / 1024:+.1f} MiB against no file)")
    finally:
        tmux("kill-server", check=False)


if __name__ == "__main__":
    main()
