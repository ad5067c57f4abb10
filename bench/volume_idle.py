"""CPU share of an idle Pointerwright with the volume watch off and on.

usage: python3 volume_idle.py SECONDS

Starts Pointerwright.exe (PW_EXE) four times, each for SECONDS of idling:
watch off; the watch's timer alone; watch on with no sound server; watch on
with a PulseAudio null sink (where Core Audio finds an endpoint).  Prints the
CPU time of the program's process and of the prefix's wineserver over the
interval, as a percentage of one core, and for each case with the watch on
whether its cost over watch off (program and server together) met the goal;
where Core Audio finds no sound device in that case's setting, a miss says
so.  Uses the end-to-end rig for the environment and the sound server;
asserts nothing.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import rig  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
GOAL = 0.5  # per cent of one core that the watch may cost


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wineserver_pid():
    prefix = "WINEPREFIX=" + os.environ["WINEPREFIX"]
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if prefix.encode() in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


def endpoint(sound):
    """What Core Audio answers in this setting: None when it finds a
    default playback endpoint, else the failure code."""
    code, out = rig.probe("volume", env=sound.env)
    m = re.search(r"volume=none hr=(0x[0-9A-Fa-f]+)", out)
    return m.group(1) if m else None


def measure(work, ini, sound, seconds):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    exe = os.path.join(work, "Pointerwright.exe")
    shutil.copyfile(os.environ["PW_EXE"], exe)
    with open(os.path.join(work, "Pointerwright.ini"), "wb") as f:
        f.write(rig.ini_bytes(ini))
    app = subprocess.Popen([os.environ["PW_WINE"], exe], cwd=work,
                           env=dict(os.environ, **sound.env), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not rig.wait_until(lambda: rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION), 30, 0.2):
            raise RuntimeError("Pointerwright did not start")
        time.sleep(2)  # past the start-up work
        server = wineserver_pid()
        app0, server0, t0 = cpu_ticks(app.pid), cpu_ticks(server), time.monotonic()
        time.sleep(seconds)
        app1, server1, t1 = cpu_ticks(app.pid), cpu_ticks(server), time.monotonic()
        wall = t1 - t0
        return (100.0 * (app1 - app0) / TICKS / wall, 100.0 * (server1 - server0) / TICKS / wall)
    finally:
        rig.probe("close", rig.APP_CAPTION, rig.APP_CAPTION)
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30.0
    work = os.path.join(os.environ["PW_WORK"], "volume-idle")
    os.makedirs(work, exist_ok=True)
    print(f"{'case':36} {'program %':>10} {'wineserver %':>13}   (of one core, {seconds:.0f} s)")
    watch_on = ["[音量控制]", "监控全局=1"]
    cases = [
        ("watch off", ["[音量控制]", "监控全局=0"], False),
        # The 40 ms timer alone: with volume control off each tick returns
        # at once, so this is the baseline of the readings' own cost.
        ("timer only (volume control off)", watch_on + ["[功能设置]", "音量控制=0"], False),
        ("watch on, no sound server", watch_on, False),
        ("watch on, PulseAudio null sink", watch_on, True),
    ]
    figures, missing = {}, {}
    for name, ini, running in cases:
        with rig.SoundServer(work, running=running) as sound:
            program, server = measure(os.path.join(work, "run"), ini, sound, seconds)
            missing[name] = endpoint(sound)
        figures[name] = program + server
        print(f"{name:36} {program:10.2f} {server:13.2f}")
    base = figures["watch off"]
    for name, _, _ in cases[2:]:
        cost = round(figures[name] - base, 2) + 0.0  # no "-0.00"
        line = (f"{name}: {cost:+.2f} % of one core over watch off, of at most {GOAL:.2f} %: "
                f"goal {'met' if cost <= GOAL else 'missed'}")
        if cost > GOAL and missing[name]:
            line += (f" (Wine finds no sound device without a sound server, Core Audio answers "
                     f"{missing[name]}, and each of the watch's readings, 25 a second, is a "
                     f"failed lookup)")
        print(line)


if __name__ == "__main__":
    main()
