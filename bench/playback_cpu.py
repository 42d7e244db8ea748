#!/usr/bin/env python3
"""What Mode13's window costs the machine, measured beside DOSBox in the same minutes.

Each round runs DOSBox's intro-like workload (the peer harness's run_workload.sh) and then
Mode13's window for the same wall time, for each show and each display: SDL's dummy video
driver, and a real X server (Xvfb, no GPU) with the window at 1280x960 and at 1920x1200. Rounds
are interleaved, so that a machine whose speed drifts affects both sides alike. For every setting
it prints the min, median and max of CPU seconds per wall second, the median ratio of DOSBox's
figure to Mode13's (taken round by round), the window's peak memory, and the X server's own CPU
while it showed the window.

Usage: bench/playback_cpu.py [--bin-dir DIR] [--seconds S] [--rounds N]
                             [--shows builtin,examples/tour] [--displays dummy,x1280,x1920]
The peer harness is found at $MODE13_DOSBOX_PEER, else ../shared/peers/dosbox beside the
repository, else /work/shared/peers/dosbox. Needs dosbox, nasm, Xvfb and xdotool.
"""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DISPLAYS = {"dummy": None, "x1280": (1280, 960), "x1920": (1920, 1200)}


def peer_dir():
    for candidate in (os.environ.get("MODE13_DOSBOX_PEER"),
                      os.path.join(REPO, "..", "shared", "peers", "dosbox"),
                      "/work/shared/peers/dosbox"):
        if candidate and os.path.isfile(os.path.join(candidate, "run_workload.sh")):
            return os.path.abspath(candidate)
    sys.exit("playback_cpu: no DOSBox peer harness found; set MODE13_DOSBOX_PEER")


def proc_cpu_s(pid):
    """utime + stime of a live process, all threads, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def dosbox_round(peer, seconds):
    out = subprocess.run(["sh", os.path.join(peer, "run_workload.sh"), str(seconds)],
                         capture_output=True, text=True).stdout
    m = re.search(r"dosbox_cpu_per_wall_s=([0-9.]+)", out)
    if not m:
        sys.exit("playback_cpu: DOSBox's workload gave no figure:\n" + out)
    return float(m.group(1))


class Xvfb:
    """An X server of our own, at the given screen size, for the length of a `with`."""

    def __init__(self, size):
        self.size = size
        self.display = None
        self.proc = None

    def __enter__(self):
        for n in range(150, 250):
            if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists(
                    "/tmp/.X%d-lock" % n):
                self.display = ":%d" % n
                break
        screen = "%dx%dx24" % self.size
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", screen, "-nolisten",
                                      "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = "/tmp/.X11-unix/X" + self.display[1:]
        for _ in range(500):
            if os.path.exists(socket):
                return self
            time.sleep(0.01)
        sys.exit("playback_cpu: Xvfb did not start")

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait()


def find_window(env, timeout=10):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Mode13$"], env=env,
                           capture_output=True, text=True)
        if r.stdout.strip():
            return r.stdout.split()[0]
        time.sleep(0.02)
    return None


def mode13_round(bin_dir, show, display, seconds):
    """(CPU s per wall s, peak MiB, X server CPU s per wall s or None) of one window run."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    command = [os.path.join(bin_dir, "mode13"), "run", show, "--stop-after-seconds", str(seconds)]
    size = DISPLAYS[display]
    if size is None:
        env["SDL_VIDEODRIVER"] = "dummy"
        env.pop("DISPLAY", None)
        return run_window(command, env, None, None)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("WAYLAND_DISPLAY", None)
    with Xvfb(size) as x:
        env["DISPLAY"] = x.display
        return run_window(command, env, x.proc.pid, size)


def run_window(command, env, server_pid, size):
    server_before = proc_cpu_s(server_pid) if server_pid else 0
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    if size and size != (1280, 960):
        window = find_window(env)
        if window:
            subprocess.run(["xdotool", "windowsize", window, str(size[0]), str(size[1])], env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    server = (proc_cpu_s(server_pid) - server_before) / wall if server_pid else None
    cpu = usage.ru_utime + usage.ru_stime
    return cpu / wall, usage.ru_maxrss / 1024, server


def spread(values, digits=4):
    f = "%%.%df" % digits
    return " ".join(f % v for v in (min(values), statistics.median(values), max(values)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin-dir", default=os.path.join(REPO, "build", "release", "bin"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--shows", default="builtin,examples/tour")
    parser.add_argument("--displays", default="dummy,x1280,x1920")
    args = parser.parse_args()
    peer = peer_dir()
    shows = args.shows.split(",")
    displays = args.displays.split(",")
    for d in displays:
        if d not in DISPLAYS:
            sys.exit("playback_cpu: unknown display %s (dummy, x1280, x1920)" % d)
    os.chdir(REPO)

    dosbox = []
    runs = {(s, d): [] for s in shows for d in displays}
    for r in range(args.rounds):
        dosbox.append(dosbox_round(peer, args.seconds))
        print("round %d: DOSBox %.4f" % (r + 1, dosbox[-1]), file=sys.stderr)
        for key in runs:
            runs[key].append(mode13_round(args.bin_dir, key[0], key[1], args.seconds))
            print("round %d: %s %s %.4f" % (r + 1, key[0], key[1], runs[key][-1][0]),
                  file=sys.stderr)

    print("CPU seconds per wall second, %d rounds of %g s (min median max)" %
          (args.rounds, args.seconds))
    print("%-28s %-22s %-12s %-9s %s" % ("", "cpu/wall", "DOSBox/this", "peak MiB",
                                        "X server cpu/wall"))
    print("%-28s %-22s" % ("DOSBox workload (dummy)", spread(dosbox)))
    for (show, display), values in runs.items():
        cpu = [v[0] for v in values]
        ratio = statistics.median(d / c for d, c in zip(dosbox, cpu))
        peak = max(v[1] for v in values)
        server = [v[2] for v in values if v[2] is not None]
        print("%-28s %-22s %-12s %-9s %s" % (
            "%s, %s" % (os.path.basename(show), display), spread(cpu), "%.1fx" % ratio,
            "%.1f" % peak, spread(server) if server else "-"))


if __name__ == "__main__":
    main()
