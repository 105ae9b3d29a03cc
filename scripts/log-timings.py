#!/usr/bin/env python3
"""Times the installed application by hand over logs of several sizes, under X.

    python3 scripts/log-timings.py BUILD DISPLAY [ROWS ...] [--runs=N]

BUILD is a build folder holding kx41 and kx41_bench (e.g. build), DISPLAY an X
display with a window manager (e.g. Xvfb :33 and openbox). For each log size
(default 0, 100000 and 1000000) an application folder is installed afresh, its log
filled by the benchmark's own generator (kx41_bench --write-log), bank 001 added and
the start-up purge set to keep every check. Then, each run, in a process of its own:
  - start until idle: from launching kx41 until its process stops using the CPU;
  - Return on "Insira o Documento." until idle: a check typed in, Alt+H, the prompt
    waited for by its title "Impressão do Cheque", then Return;
  - Alt+R until the history shows: until the window titled "Relatório de Cheques
    Transmitidos" exists and the process is idle;
  - peak memory: the process's peak resident set (VmHWM) with the history open.
On the largest log, with the history open, "Cancelar Cheque", "Último enviado" (then
"Todos") and "Confirmar" are clicked: the time from the click on "Confirmar" until
idle, and the peak resident set after it, the log copied afresh for every run. And a
log of 100,000 checks all 400 days old is purged at start-up: the time from Return on
the question (its box titled "Quillmar") until the log is found empty.
Every window is waited for by its own title and the process's id together (xdotool
search --all). Idle means no CPU time used for IDLE_SECONDS; figures are the medians
of the runs (--runs=N, default 5), after one run that is not counted.
Needs xdotool and sqlite3.
"""
import datetime
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

IDLE_SECONDS = 0.5
PURGE_ROWS = 100000
TICK = os.sysconf("SC_CLK_TCK")

MAIN = "^Quillmar Document Printer$"
QUESTION = "^Quillmar$"
PROMPT = "^Impress.*o do Cheque$"
HISTORY = "Cheques Transmitidos$"
CANCEL_DIALOG = "^Op.*es de Cancelamento$"

# Points in pixels (15 twips each) inside the windows' client areas.
CANCEL_BUTTON = (427, 185)      # the history window's "Cancelar Cheque"
LAST_SENT = (190, 32)           # the cancel dialog's "Último enviado"
ALL = (190, 52)                 # its "Todos"
CONFIRM = (80, 108)             # its "Confirmar"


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


def xdo(display, *args, timeout=120):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, check=False, timeout=timeout).stdout


def window_named(display, pid, name):
    """The process's visible window with that title, once it exists."""
    ids = xdo(display, "search", "--sync", "--all", "--onlyvisible", "--pid", str(pid), "--name", name).split()
    if not ids:
        raise RuntimeError(f"no window {name!r}")
    return ids[0]


def click(display, window, point):
    xdo(display, "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")


def install(build, folder, rows):
    subprocess.run(["cmake", "--install", build, "--prefix", folder], check=True, capture_output=True)
    database = os.path.join(folder, "KX41.MDB")
    if rows:
        subprocess.run([os.path.join(build, "bench", "kx41_bench"), "--write-log", database, str(rows)],
                       check=True)
    subprocess.run(["sqlite3", database, "INSERT INTO Bancos (Codigo, Nome) VALUES ('001', 'Banco do Brasil')"],
                   check=True)
    return database


def prepare(build, folder, rows):
    install(build, folder, rows)
    with open(os.path.join(folder, "KX41.ini"), "wb") as f:
        f.write(b"[Opcoes]\r\nPeriodoRelExc=9999\r\n")


def prepare_purge(build, folder):
    """A log whose checks are all 400 days old, against the default period of 30 days."""
    database = install(build, folder, PURGE_ROWS)
    old = (datetime.date.today() - datetime.timedelta(days=400)).strftime("%d/%m/%y")
    subprocess.run(["sqlite3", database, f"UPDATE Log SET Data = '{old}'"], check=True)
    shutil.copy(database, database + ".orig")


def start(display, folder):
    # A temporary folder of its own: another instance running elsewhere would
    # otherwise take the start over.
    private = os.path.join(folder, "tmp")
    os.makedirs(private, exist_ok=True)
    env = {**os.environ, "DISPLAY": display, "KX41_HOME": folder, "TMPDIR": private}
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen([os.path.join(folder, "kx41")], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def stop(app):
    app.kill()
    app.wait()


def open_history(display, app):
    main = window_named(display, app.pid, MAIN)
    xdo(display, "windowactivate", "--sync", main)
    t = time.monotonic()
    xdo(display, "key", "alt+r")
    history = window_named(display, app.pid, HISTORY)
    return history, until_idle(app.pid, t)


def run_once(display, folder):
    start_time = time.monotonic()
    app = start(display, folder)
    try:
        main = window_named(display, app.pid, MAIN)
        started = until_idle(app.pid, start_time)
        xdo(display, "windowactivate", "--sync", main)
        for text in ["001", "1234,56", "FULANO DE TAL", "SAO PAULO", "150324"]:
            xdo(display, "type", "--delay", "10", text)
            xdo(display, "key", "Return")
        xdo(display, "type", "--delay", "10", "123456")
        until_idle(app.pid, time.monotonic())
        xdo(display, "key", "alt+h")
        window_named(display, app.pid, PROMPT)
        until_idle(app.pid, time.monotonic())
        t = time.monotonic()
        xdo(display, "key", "Return")
        printed = until_idle(app.pid, t)
        _, history = open_history(display, app)
        return started, printed, history, peak_rss_mb(app.pid)
    finally:
        stop(app)


def cancel_once(display, folder, option):
    database = os.path.join(folder, "KX41.MDB")
    shutil.copy(database + ".orig", database)
    app = start(display, folder)
    try:
        history, opened = open_history(display, app)
        opened_peak = peak_rss_mb(app.pid)
        click(display, history, CANCEL_BUTTON)
        dialog = window_named(display, app.pid, CANCEL_DIALOG)
        until_idle(app.pid, time.monotonic())
        click(display, dialog, option)
        until_idle(app.pid, time.monotonic())
        t = time.monotonic()
        click(display, dialog, CONFIRM)
        cancelled = until_idle(app.pid, t)
        return opened, opened_peak, cancelled, peak_rss_mb(app.pid)
    finally:
        stop(app)


def log_rows(database):
    """The log's rows, or None while the database is locked."""
    found = subprocess.run(["sqlite3", database, "SELECT count(*) FROM Log"], capture_output=True, text=True)
    return int(found.stdout) if found.returncode == 0 and found.stdout.strip() else None


def purge_once(display, folder):
    database = os.path.join(folder, "KX41.MDB")
    shutil.copy(database + ".orig", database)
    app = start(display, folder)
    try:
        window_named(display, app.pid, QUESTION)
        until_idle(app.pid, time.monotonic())
        t = time.monotonic()
        xdo(display, "key", "Return")
        while log_rows(database) != 0:
            if time.monotonic() - t > 60:
                raise RuntimeError("the old checks are still there after a minute")
            time.sleep(0.01)
        return time.monotonic() - t
    finally:
        stop(app)


def medians(results):
    return [statistics.median(r[i] for r in results) for i in range(len(results[0]))]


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
            started, printed, history, rss = medians([run_once(display, folder) for _ in range(runs)])
        print(f"| {rows:,} | {printed:.2f} s | {started:.2f} s | {history:.2f} s | {rss:.0f} MB |", flush=True)

    rows = max(sizes)
    print()
    print(f"| {rows:,} checks listed, \"Cancelar Cheque\" | history opening | peak memory, history open "
          "| \"Confirmar\" until idle | peak memory after it |")
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        prepare(build, folder, rows)
        shutil.copy(os.path.join(folder, "KX41.MDB"), os.path.join(folder, "KX41.MDB.orig"))
        for caption, option in [("\"Último enviado\"", LAST_SENT), ("\"Todos\"", ALL)]:
            cancel_once(display, folder, option)  # not counted
            opened, opened_peak, cancelled, peak = medians(
                [cancel_once(display, folder, option) for _ in range(runs)])
            print(f"| {caption} | {opened:.2f} s | {opened_peak:.0f} MB | {cancelled:.2f} s "
                  f"({cancelled / opened:.2f}x) | {peak:.0f} MB ({peak / opened_peak:.2f}x) |", flush=True)

    print()
    print(f"| start-up purge, {PURGE_ROWS:,} checks 400 days old | Return on the question until the log is empty |")
    print("|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        prepare_purge(build, folder)
        purge_once(display, folder)  # not counted
        purged = statistics.median(purge_once(display, folder) for _ in range(runs))
        print(f"| Yes | {purged:.2f} s |", flush=True)


if __name__ == "__main__":
    main()
