#!/usr/bin/env python3
"""Times the installed application by hand over logs of several sizes, under X.

    python3 scripts/log-timings.py BUILD DISPLAY [ROWS ...] [--runs N]

BUILD is a build folder holding kx41 and kx41_bench (e.g. build), DISPLAY an X
display with a window manager (e.g. Xvfb :17 and openbox). For each log size
(default 0, 100000 and 1000000) an application folder is installed afresh, its log
filled by the benchmark's own generator (kx41_bench --write-log), bank 001 added and
the start-up purge set to keep every check. Then, each run:
  - start until idle: from launching kx41 until its process stops using the CPU;
  - Return on "Insira o Documento." until idle: a check typed in, Alt+H, then Return;
  - Alt+R until the history window shows and the process is idle;
  - peak memory: the process's peak resident set (VmHWM) with the history open.
Idle means no CPU time used for IDLE_SECONDS; figures are the median of the runs
(--runs=N, default 5), after one run that is not counted.
Needs xdotool.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

IDLE_SECONDS = 0.5
TICK = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def until_idle(pid, start):
    """Seconds from start until the last CPU tick before the process went idle."""
    last = cpu_ticks(pid)
    last_change = time.monotonic()
    while time.monotonic() - last_change < IDLE_SECONDS:
        time.sleep(0.005)
        now = cpu_ticks(pid)
        if now != last:
            last, last_change = now, time.monotonic()
    return max(0.0, last_change - start)


def xdo(display, *args):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, check=False).stdout


def window_named(display, pid, name, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ids = xdo(display, "search", "--pid", str(pid), "--onlyvisible", "--name", name).split()
        if ids:
            return ids[0]
        time.sleep(0.01)
    raise RuntimeError(f"no window {name!r}")


def prepare(build, folder, rows):
    subprocess.run(["cmake", "--install", build, "--prefix", folder], check=True, capture_output=True)
    database = os.path.join(folder, "KX41.MDB")
    if rows:
        subprocess.run([os.path.join(build, "bench", "kx41_bench"), "--write-log", database, str(rows)], check=True)
    subprocess.run(["sqlite3", database, "INSERT INTO Bancos (Codigo, Nome) VALUES ('001', 'Banco do Brasil')"],
                   check=True)
    with open(os.path.join(folder, "KX41.ini"), "wb") as f:
        f.write(b"[Opcoes]\r\nPeriodoRelExc=9999\r\n")


def run_once(display, folder):
    # A temporary folder of its own: another instance running elsewhere would
    # otherwise take the start over.
    private = os.path.join(folder, "tmp")
    os.makedirs(private, exist_ok=True)
    env = {**os.environ, "DISPLAY": display, "KX41_HOME": folder, "TMPDIR": private}
    env.pop("QT_QPA_PLATFORM", None)
    start = time.monotonic()
    app = subprocess.Popen([os.path.join(folder, "kx41")], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        window_named(display, app.pid, "Quillmar")
        started = until_idle(app.pid, start)
        main = window_named(display, app.pid, "Quillmar")
        xdo(display, "windowactivate", "--sync", main)
        for text in ["001", "1234,56", "FULANO DE TAL", "SAO PAULO", "150324"]:
            xdo(display, "type", "--delay", "10", text)
            xdo(display, "key", "Return")
        xdo(display, "type", "--delay", "10", "123456")
        until_idle(app.pid, time.monotonic())
        xdo(display, "key", "alt+h")
        window_named(display, app.pid, "Impressão do Cheque")
        until_idle(app.pid, time.monotonic())
        t = time.monotonic()
        xdo(display, "key", "Return")
        printed = until_idle(app.pid, t)
        t = time.monotonic()
        xdo(display, "key", "alt+r")
        window_named(display, app.pid, "Cheques Transmitidos")
        history = until_idle(app.pid, t)
        return started, printed, history, peak_rss_mb(app.pid)
    finally:
        app.kill()
        app.wait()


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--runs")]
    runs = 5
    for a in sys.argv[1:]:
        if a.startswith("--runs"):
            runs = int(a.split("=", 1)[1])
    if len(args) < 2:
        sys.exit(__doc__)
    build, display = os.path.abspath(args[0]), args[1]
    sizes = [int(r) for r in args[2:]] or [0, 100000, 1000000]
    print("| log rows | Return on \"Insira o Documento.\" until idle | start until idle "
          "| Alt+R until the history shows | peak memory, history open |")
    print("|---|---|---|---|---|")
    for rows in sizes:
        with tempfile.TemporaryDirectory() as folder:
            prepare(build, folder, rows)
            run_once(display, folder)  # warms the file caches up; not counted
            results = [run_once(display, folder) for _ in range(runs)]
        started, printed, history, rss = (statistics.median(r[i] for r in results) for i in range(4))
        print(f"| {rows:,} | {printed:.2f} s | {started:.2f} s | {history:.2f} s | {rss:.0f} MB |", flush=True)


if __name__ == "__main__":
    main()
