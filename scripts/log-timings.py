#!/usr/bin/env python3
"""Times the installed application by hand over logs of several sizes, under X.

    python3 scripts/log-timings.py BUILD DISPLAY [ROWS ...] [--runs=N] [--only=CASE,...]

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
On an empty log, the first check printed after a start (Return on "Insira o
Documento." until idle, as above, and until the check's sheet is in the paper
folder, which the printer renames in once it is flushed) with the printer's paper
folder (KX41PRN/papel) holding 20,000 documents (--documents=N), against an empty
printer: both printers laid down once by the emulated printer itself (kx41_bench
--write-printer), the empty one copied afresh for every run, the full one kept as
the runs before left it, and the full one as a fresh copy every run (a paper folder
the printer has not seen, which it reads again whole) and as the runs left it but
with its papel.ini lost; the disk flushed before each start, the four taken in turn. On the largest log, with the history open, "Cancelar Cheque", "Último enviado" (then
"Todos") and "Confirmar" are clicked: the time from the click on "Confirmar" until
idle, and the peak resident set after it, the log copied afresh for every run. And a
log of 100,000 checks all 400 days old is purged at start-up: the time from Return on
the question (its box titled "Quillmar") until the log is found empty.
Every window is waited for by its own title and the process's id together, as
xdotool search --all --onlyvisible --pid --name would find it, looked for every 2 ms
in the window manager's client list over one X connection. Idle means no CPU time
used for IDLE_SECONDS, read in the kernel's clock ticks (10 ms of CPU): finer counts
never settle, as an idle window still blinks its caret. A figure runs from the launch,
keystroke or click, the process's CPU followed from then on, also while its window is
waited for. Figures are the medians of the runs (--runs=N, default 5), after one run
that is not counted, each with its spread in brackets (fastest-slowest run); a ratio
of two figures taken in the same run or round gives the spread of the ratios.
--only=log,cancel,purge,printer runs only the cases named.
Needs xdotool, python3-xlib and sqlite3.
"""
import datetime
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

try:
    from Xlib import X, Xatom, display as xdisplay, error as xerror
except ImportError:
    # Debian's python3-xlib, for a python3 that is not Debian's own (pyenv, a venv).
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        from Xlib import X, Xatom, display as xdisplay, error as xerror
    except ImportError:
        # Told by main(), so that the helpers that need no X can still be imported.
        X = Xatom = xdisplay = xerror = None

IDLE_SECONDS = 0.5
POLL_SECONDS = 0.002  # CPU, windows and the sheet on paper are looked at as often
WINDOW_TIMEOUT = 120
PURGE_ROWS = 100000
PRINTER_DOCUMENTS = 20000
TICK = os.sysconf("SC_CLK_TCK")
CASES = ["log", "cancel", "purge", "printer"]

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


class Watch:
    """When the process last used CPU, from an action on. Made before the action (or
    given the launch's time and no ticks yet), so that neither the action's own
    xdotool call nor a window waited for afterwards moves the start of the clock."""

    def __init__(self, pid, start=None, ticks=None):
        self.pid = pid
        self.start = time.monotonic() if start is None else start
        self.ticks = cpu_ticks(pid) if ticks is None else ticks
        self.last_change = self.start

    def poll(self):
        now = cpu_ticks(self.pid)
        if now != self.ticks:
            self.ticks, self.last_change = now, time.monotonic()


def until_idle(watch, appeared=None):
    """Seconds from the watch's start until the last CPU tick before the process went
    idle; with appeared (a file's path), also the seconds until that file first existed."""
    seen = None
    while time.monotonic() - watch.last_change < IDLE_SECONDS or (appeared and seen is None):
        if appeared and time.monotonic() - watch.start > 60:
            raise RuntimeError(f"no {appeared} after a minute")
        time.sleep(POLL_SECONDS)
        if appeared and seen is None and os.path.exists(appeared):
            seen = time.monotonic() - watch.start
        watch.poll()
    idle = max(0.0, watch.last_change - watch.start)
    return (idle, seen) if appeared else idle


def xdo(display, *args, timeout=120):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, check=False, timeout=timeout).stdout


_connections = {}


def x_connection(display):
    """One X connection per display, with the atoms a window search reads."""
    if display not in _connections:
        d = xdisplay.Display(display)
        atoms = {a: d.intern_atom(a) for a in ["_NET_CLIENT_LIST", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING"]}
        _connections[display] = (d, atoms)
    return _connections[display]


def find_window(display, pid, pattern):
    """The id of the process's viewable client window whose title matches, or None.
    A few X requests over an open connection (a millisecond at most), where one
    xdotool call takes 20-50 ms to start and xdotool search --sync looks again only
    every half second."""
    d, atoms = x_connection(display)
    clients = d.screen().root.get_full_property(atoms["_NET_CLIENT_LIST"], X.AnyPropertyType)
    for wid in clients.value if clients else []:
        window = d.create_resource_object("window", wid)
        try:
            owner = window.get_full_property(atoms["_NET_WM_PID"], X.AnyPropertyType)
            if not owner or owner.value[0] != pid:
                continue
            title = (window.get_full_text_property(atoms["_NET_WM_NAME"], atoms["UTF8_STRING"])
                     or window.get_full_text_property(Xatom.WM_NAME) or "")
            if isinstance(title, str) and pattern.search(title) \
                    and window.get_attributes().map_state == X.IsViewable:
                return str(wid)
        except xerror.XError:
            continue  # gone meanwhile
    return None


def window_named(display, pid, name, watch=None):
    """The process's visible window with that title (a regular expression, any letter
    case, as xdotool search --name reads it), once it exists; with watch, the process's
    CPU is followed meanwhile."""
    pattern = re.compile(name, re.IGNORECASE)
    deadline = time.monotonic() + WINDOW_TIMEOUT
    while (window := find_window(display, pid, pattern)) is None:
        if time.monotonic() > deadline:
            raise RuntimeError(f"no window {name!r}")
        if watch:
            watch.poll()
        time.sleep(POLL_SECONDS)
    return window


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
    watch = Watch(app.pid)
    xdo(display, "key", "alt+r")
    history = window_named(display, app.pid, HISTORY, watch)
    return history, until_idle(watch)


def print_check(display, app, sheet=None):
    """Seconds from Return on "Insira o Documento." until idle, the main window idle;
    with sheet, and until that sheet is on the printer's paper."""
    main = window_named(display, app.pid, MAIN)
    xdo(display, "windowactivate", "--sync", main)
    for text in ["001", "1234,56", "FULANO DE TAL", "SAO PAULO", "150324"]:
        xdo(display, "type", "--delay", "10", text)
        xdo(display, "key", "Return")
    xdo(display, "type", "--delay", "10", "123456")
    until_idle(Watch(app.pid))
    xdo(display, "key", "alt+h")
    window_named(display, app.pid, PROMPT)
    until_idle(Watch(app.pid))
    watch = Watch(app.pid)
    xdo(display, "key", "Return")
    return until_idle(watch, sheet)


def run_once(display, folder):
    start_time = time.monotonic()
    app = start(display, folder)
    try:
        watch = Watch(app.pid, start_time, 0)
        window_named(display, app.pid, MAIN, watch)
        started = until_idle(watch)
        printed = print_check(display, app)
        _, history = open_history(display, app)
        return started, printed, history, peak_rss_mb(app.pid)
    finally:
        stop(app)


def lay_down_printer(build, folder, documents):
    """A printer folder whose emulated printer has printed that many checks itself."""
    printer = os.path.join(folder, "KX41PRN")
    subprocess.run([os.path.join(build, "bench", "kx41_bench"), "--write-printer", printer, str(documents)],
                   check=True)
    return printer


def next_sheet(printer):
    """The paper file the printer's next check goes to: numbered after its last sheet."""
    paper = os.path.join(printer, "papel")
    names = os.listdir(paper) if os.path.isdir(paper) else []
    # The printer's rule: only a sheet's own name takes a number, six to eighteen digits
    # (more past 999999), in any letter case; anything else there is the operator's.
    sheet = re.compile(r"([0-9]{6,18})-(?:cheque|texto)\.txt", re.ASCII | re.IGNORECASE)
    numbers = [int(m.group(1)) for m in map(sheet.fullmatch, names) if m]
    return f"{max(numbers, default=0) + 1:06d}-cheque.txt"


def printer_once(display, folder, printer=None):
    """The first check printed after a start: until idle, and until its sheet is on
    paper. With printer, on a fresh copy of that printer folder; without, on the
    printer as the runs before left it, as an operator's printer is found."""
    installed = os.path.join(folder, "KX41PRN")
    if printer:
        shutil.rmtree(installed, ignore_errors=True)
        shutil.copytree(printer, installed)
    os.sync()  # the copy's and the last run's writes would otherwise be flushed with the new sheet
    sheet = os.path.join(installed, "papel", next_sheet(installed))
    app = start(display, folder)
    try:
        window_named(display, app.pid, MAIN)
        until_idle(Watch(app.pid))
        return print_check(display, app, sheet)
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
        until_idle(Watch(app.pid))
        click(display, dialog, option)
        until_idle(Watch(app.pid))
        watch = Watch(app.pid)
        click(display, dialog, CONFIRM)
        cancelled = until_idle(watch)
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
        until_idle(Watch(app.pid))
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


def spread(values, unit="", digits=2, scale=1.0):
    """The median of the values, and fastest to slowest in brackets."""
    f = f"{{:,.{digits}f}}"
    lo, mid, hi = (f.format(v * scale) for v in (min(values), statistics.median(values), max(values)))
    return f"{mid}{unit} ({lo}-{hi}{unit})"


def column(results, i):
    return [r[i] for r in results]


def ratio(numerators, denominators):
    """The ratio of the medians, and in brackets the least and most of the ratios run by run."""
    each = [a / b for a, b in zip(numerators, denominators) if b > 0]
    below = statistics.median(denominators)
    if below <= 0 or not each:
        return "- (below the clock's tick)"
    whole = statistics.median(numerators) / below
    return f"{whole:.2f}x ({min(each):.2f}-{max(each):.2f}x)"


def main():
    if X is None:
        sys.exit("log-timings.py needs python3-xlib (apt-get install python3-xlib)")
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    runs = 5
    cases = CASES
    documents = PRINTER_DOCUMENTS
    for a in sys.argv[1:]:
        if a.startswith("--runs="):
            runs = int(a.split("=", 1)[1])
        elif a.startswith("--only="):
            cases = a.split("=", 1)[1].split(",")
        elif a.startswith("--documents="):
            documents = int(a.split("=", 1)[1])
        elif a.startswith("--"):
            sys.exit(__doc__)
    if len(args) < 2 or any(c not in CASES for c in cases):
        sys.exit(__doc__)
    build, display = os.path.abspath(args[0]), args[1]
    sizes = [int(r) for r in args[2:]] or [0, 100000, 1000000]

    if "log" in cases:
        print("| log rows | Return on \"Insira o Documento.\" until idle | start until idle "
              "| Alt+R until the history shows | peak memory, history open |")
        print("|---|---|---|---|---|")
        for rows in sizes:
            with tempfile.TemporaryDirectory() as folder:
                prepare(build, folder, rows)
                run_once(display, folder)  # warms the file caches up; not counted
                results = [run_once(display, folder) for _ in range(runs)]
            print(f"| {rows:,} | {spread(column(results, 1), ' ms', 0, 1000)} "
                  f"| {spread(column(results, 0), ' s')} | {spread(column(results, 2), ' s')} "
                  f"| {spread(column(results, 3), ' MB', 0)} |", flush=True)

    if "cancel" in cases:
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
                results = [cancel_once(display, folder, option) for _ in range(runs)]
                opened, opened_peak, cancelled, peak = (column(results, i) for i in range(4))
                print(f"| {caption} | {spread(opened, ' s')} | {spread(opened_peak, ' MB', 0)} "
                      f"| {spread(cancelled, ' s')}, {ratio(cancelled, opened)} "
                      f"| {spread(peak, ' MB', 0)}, {ratio(peak, opened_peak)} |", flush=True)

    if "purge" in cases:
        print()
        print(f"| start-up purge, {PURGE_ROWS:,} checks 400 days old "
              "| Return on the question until the log is empty |")
        print("|---|---|")
        with tempfile.TemporaryDirectory() as folder:
            prepare_purge(build, folder)
            purge_once(display, folder)  # not counted
            purged = [purge_once(display, folder) for _ in range(runs)]
            print(f"| Yes | {spread(purged, ' s')} |", flush=True)

    if "printer" in cases:
        print()
        print("| the printer's paper folder, empty log | Return on \"Insira o Documento.\" until idle "
              "| against an empty printer | Return until the check's sheet is on paper | against an empty printer |")
        print("|---|---|---|---|---|")
        with tempfile.TemporaryDirectory() as empty, tempfile.TemporaryDirectory() as laid, \
                tempfile.TemporaryDirectory() as full, tempfile.TemporaryDirectory() as master, \
                tempfile.TemporaryDirectory() as copied:
            # The empty printer starts empty every run; the full one is the printer that
            # printed its documents itself, each run's check left on it as printed; the
            # copy is a fresh copy of such a printer every run, a folder the printer has
            # not seen (restored, copied), which it reads whole once; the lost one is the
            # full printer with its papel.ini taken away before the start.
            prepare(build, empty, 0)
            prepare(build, full, 0)
            prepare(build, copied, 0)
            blank = lay_down_printer(build, laid, 0)
            lay_down_printer(build, full, documents)
            whole = lay_down_printer(build, master, documents)

            def lost():
                mark = os.path.join(full, "KX41PRN", "papel.ini")
                if os.path.exists(mark):
                    os.remove(mark)
                return printer_once(display, full)

            kinds = {
                "empty": ("empty", lambda: printer_once(display, empty, blank)),
                "kept": (f"{documents:,} documents, as the runs left them", lambda: printer_once(display, full)),
                "copy": (f"{documents:,} documents, a fresh copy", lambda: printer_once(display, copied, whole)),
                "lost": (f"{documents:,} documents, papel.ini lost", lost),
            }
            order = list(kinds)
            for kind in order:
                kinds[kind][1]()  # not counted
            idle = {kind: [] for kind in order}
            paper = {kind: [] for kind in order}
            for round_ in range(runs):
                # Taken in turn, each round starting one further along.
                for kind in order[round_ % len(order):] + order[:round_ % len(order)]:
                    until_idle_s, on_paper_s = kinds[kind][1]()
                    idle[kind].append(until_idle_s)
                    paper[kind].append(on_paper_s)
            for kind in order:
                label = kinds[kind][0]
                if kind == "empty":
                    print(f"| {label} | {spread(idle[kind], ' ms', 0, 1000)} | | "
                          f"{spread(paper[kind], ' ms', 1, 1000)} | |")
                    continue
                print(f"| {label} | {spread(idle[kind], ' ms', 0, 1000)} "
                      f"| {ratio(idle[kind], idle['empty'])} | {spread(paper[kind], ' ms', 1, 1000)} "
                      f"| {ratio(paper[kind], paper['empty'])} |", flush=True)


if __name__ == "__main__":
    main()
