#!/usr/bin/env python3
"""Start-up, memory and flicking of the whole application against floors measured in the
same run (a bare Qt Quick window, a bare ListView), interleaved, with medians; and the
memory and soak checks of large catalogues and a large body.

    python3 bench/measure.py [--runs N] [--build DIR] [--no-build] [--verbose] [--pop-frames]
                             [--against DIR] [startup|flick|soak|pop|all ...]

startup: start of process to the home list drawn (and to the window's first frame, whatever it
         shows), against the bare window's first frame;
         resident memory on the home screen against the bare window; per extra home card
         (a 400-season index against the sample catalogue). With --against, also another
         build's application in the same runs, and the ratio of the two.
flick:   frame times while scrolling a generated 10,000-contestant season from top to
         bottom, one fixed step per frame, against a bare ListView of as many rows of the
         same average height; and the process's CPU time a frame against the bare list's.
pop:     Back during the decoding of a 30 MB season file: the longest time the GUI thread
         goes without a 1 ms timer tick from the pop, and the time from the pop to the end
         of the season's task (its failure line on standard output), against the same
         window in a run that does not pop, interleaved. With --pop-frames the event
         listing also shows each frame's start on the GUI thread, synchronisation, drawing
         and swap, and the end of the popped screen; with --verbose the application's log
         (for instance QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true") stays in the
         work folder.
soak:    an index of 100,000 shows against the sample (memory, scrolling, closing); eight
         visits to the 10,000-contestant season against one; a 100 MB body without
         Content-Length against the memory before it (bench/mem_body.cpp).

Both programs run with the caches a returning user has, the same for each: Qt's program binary
cache (qtshadercache-* in the generic cache folder, shared by every Qt program) and Mesa's shader
cache (mesa_shader_cache), both under ~/.cache and filled by earlier runs; the first run after
they are cleared is slower for both (with either cache turned off, by QT_DISABLE_SHADER_DISK_CACHE
or MESA_SHADER_CACHE_DISABLE, every run compiles again).

The application runs unchanged; a probe library preloaded into it (bench/app_probe.cpp)
reports when things are drawn. Without a display, the script runs itself under xvfb-run
(Mesa's llvmpipe, as the tests draw). Release build in build-bench/ unless --build.
"""
import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(REPO, "catalogue")
# The placeholder origin that the catalogue server replaces with its own in the JSON it serves,
# and the sample's base under it. Each catalogue here has a folder of its own under the root.
PLACEHOLDER = "https://catalogue.example.invalid"
SAMPLE_BASE = PLACEHOLDER + "/torvane/resources/main/velmorin/"
MB = 1024  # kB per MB


# ---- Processes ----------------------------------------------------------------------------

def read_status_kb(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def run_probed(argv, env_extra, until, timeout_s, rss_cap_kb=None, preload=None, wait_exit=False):
    """Starts argv with a report pipe and reads "key value" lines until `until` is seen.
    Returns (reports, start_ns, exit_ns or None, note)."""
    r, w = os.pipe()
    env = dict(os.environ, VELMORIN_PROBE_FD=str(w), **env_extra)
    if preload:
        env["LD_PRELOAD"] = preload
    log = open(os.path.join(WORK, "app.log"), "ab") if VERBOSE else subprocess.DEVNULL
    start = time.monotonic_ns()
    proc = subprocess.Popen(argv, env=env, pass_fds=(w,), stdout=log, stderr=log)
    os.close(w)
    reports, buf, note, peak = {}, b"", None, 0
    deadline = time.monotonic() + timeout_s
    try:
        while until not in reports:
            left = deadline - time.monotonic()
            if left <= 0:
                note = f"no '{until}' within {timeout_s:.0f} s"
                break
            ready, _, _ = select.select([r], [], [], min(left, 0.2))
            if rss_cap_kb:
                rss = read_status_kb(proc.pid, "VmRSS") or 0
                peak = max(peak, rss)
                if rss > rss_cap_kb:
                    note = f"stopped at {rss // MB} MB resident (cap {rss_cap_kb // MB} MB)"
                    break
            if not ready:
                if proc.poll() is not None:
                    note = f"exited with {proc.returncode} before '{until}'"
                    break
                continue
            chunk = os.read(r, 65536)
            if not chunk:
                if proc.poll() is None:
                    proc.wait(5)
                note = f"exited with {proc.returncode} before '{until}'"
                break
            buf += chunk
            *lines, buf = buf.split(b"\n")
            for line in lines:
                key, _, value = line.decode().partition(" ")
                reports[key] = value
        exit_ns = None
        if wait_exit and note is None:
            try:
                proc.wait(timeout=60)
                exit_ns = time.monotonic_ns()
            except subprocess.TimeoutExpired:
                note = "did not exit within 60 s of the close request"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(r)
        if log is not subprocess.DEVNULL:
            log.close()
    if peak:
        reports.setdefault("peak_seen_kb", str(peak))
    return reports, start, exit_ns, note


def bare_window():
    rep, start, _, note = run_probed([f"{BUILD}/bench/velmorin_bare_window"], {}, "rss_kb", 60, preload=PROBE)
    if note:
        raise RuntimeError(f"bare window: {note}")
    return (int(rep["first_frame_ns"]) - start) / 1e6, int(rep["rss_kb"])


def app(catalogue, scenario, until, timeout_s=120, rss_cap_kb=None, wait_exit=False, build=None, **env):
    extra = {"VELMORIN_PROBE": scenario, "VELMORIN_CATALOGUE_URL": SERVER.url(catalogue)}
    extra.update({k: str(v) for k, v in env.items()})
    return run_probed([f"{build or BUILD}/host/velmorin"], extra, until, timeout_s, rss_cap_kb, PROBE, wait_exit)


def app_home(catalogue, build=None):
    """(ms to the home list drawn, resident kB on the home screen, ms to the window's first frame)"""
    rep, start, _, note = app(catalogue, "home", "done", build=build)
    if note:
        raise RuntimeError(f"home on {catalogue}: {note}")
    return (int(rep["drawn_ns"]) - start) / 1e6, int(rep["rss_kb"]), (int(rep["window_ns"]) - start) / 1e6


# ---- Catalogues ---------------------------------------------------------------------------

class Server:
    """tools/catalogue_server on a free port, serving WORK/root under "/"."""

    def __init__(self, root):
        self.proc = subprocess.Popen([f"{BUILD}/tools/catalogue_server", "--root", root, "--port", "0",
                                      "--prefix", "/"], stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("listening on http://"):
            raise RuntimeError(f"catalogue server: {line!r}")
        self.origin = line.split()[-1]  # "http://127.0.0.1:PORT/"

    def url(self, catalogue):
        """The address the application is given for a catalogue."""
        return f"{self.origin}{catalogue}/"

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def base(catalogue):
    """A catalogue's base as its files name it."""
    return f"{PLACEHOLDER}/{catalogue}/"


def copy_sample(root):
    """The sample catalogue under root/sample, its addresses moved to that folder."""
    dest = os.path.join(root, "sample")
    shutil.copytree(SAMPLE, dest)
    for dirpath, _, files in os.walk(os.path.join(dest, "json")):
        for name in files:
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(SAMPLE_BASE, base("sample")))


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False)


def sample_index():
    with open(os.path.join(root_dir(), "sample", "json", "shows.json"), encoding="utf-8") as f:
        return json.load(f)


def index_catalogue(name, shows):
    """An index of `shows` seasons, each with its own logo address (the sample's logos in
    turn, told apart by a query) and one of the sample's detail files; the sample's reviewers."""
    sample = sample_index()
    sample_base = base("sample")
    logos = sorted(os.listdir(os.path.join(SAMPLE, "images", "logos")))
    items = []
    for i in range(shows):
        s = dict(sample["shows"][i % len(sample["shows"])])
        s.update(id=f"season-{i}", title=f"Velmorin Season {i + 1}", host=f"Host {i % 97}",
                 logo=f"{sample_base}images/logos/{logos[i % len(logos)]}?card={i}")
        items.append(s)
    write_json(os.path.join(root_dir(), name, "json", "shows.json"),
               {"shows": items, "reviewers": sample["reviewers"]})


def season_catalogue(name, contestants):
    """An index of one season whose detail file holds `contestants` contestants, in every
    section, each with its own picture address."""
    own_base = base(name)
    sample_base = base("sample")
    pictures = sorted(os.listdir(os.path.join(SAMPLE, "images", "contestants")))
    people = []
    for i in range(contestants):
        p = {"image": f"{sample_base}images/contestants/{pictures[i % len(pictures)]}?n={i}",
             "name": f"Contestant {i + 1}", "id": f"c{i}",
             "full_image": f"{sample_base}images/full/{pictures[i % len(pictures)]}?n={i}",
             "dial_number": f"70001{i:05d}",
             "history": [{"week": w, "notes": [f"Week {w} note"]} for w in range(1, 4)]}
        if i % 97 == 0:
            p["isCaptain"] = True
        if i % 7 == 0:
            p["isNominated"] = True
        if i % 5 == 0:
            p["eliminated_date"] = f"{i % 28 + 1} October 2026"
        people.append(p)
    detail = {"voting_options": {"official_vote": [{"name": "Vote", "link": "https://vote.example/"}]},
              "participants": people}
    write_json(os.path.join(root_dir(), name, "json", "shows", "big.json"), detail)
    show = {"host": "Oriel Kastavan", "logo": f"{sample_base}images/logos/season-2.png",
            "more_info": f"{own_base}json/shows/big.json", "id": "big", "title": "Velmorin Big Season",
            "start_date": "2026-09-20"}
    write_json(os.path.join(root_dir(), name, "json", "shows.json"), {"shows": [show], "reviewers": []})


def root_dir():
    return os.path.join(WORK, "root")


# ---- Figures ------------------------------------------------------------------------------

def line(label, value, goal=None, ok=None):
    verdict = "" if ok is None else ("  [meets goal]" if ok else "  [MISSES goal]")
    print(f"  {label:<52} {value}" + (f"   goal: {goal}" if goal else "") + verdict, flush=True)


def spread(values, fmt="{:.2f}"):
    return (f"median {fmt.format(statistics.median(values))}, min {fmt.format(min(values))}, "
            f"max {fmt.format(max(values))}")


def startup(runs, against=None):
    print(f"\n== start-up and home-screen memory ({runs} interleaved runs each)", flush=True)
    index_catalogue("index400", 400)
    measures = {"bare": bare_window, "sample": lambda: app_home("sample"), "index400": lambda: app_home("index400")}
    if against:
        measures["against"] = lambda: app_home("sample", against)
    rows = []
    for i in range(runs):
        order = list(measures)
        if i % 2:
            order.reverse()
        got = {what: measures[what]() for what in order}
        rows.append(got)
        print(f"  run {i + 1}: bare {got['bare'][0]:.0f} ms {got['bare'][1] // MB} MB, "
              f"app {got['sample'][0]:.0f} ms {got['sample'][1] // MB} MB, "
              f"400 seasons {got['index400'][0]:.0f} ms {got['index400'][1] // MB} MB"
              + (f", against {got['against'][0]:.0f} ms" if against else ""), flush=True)
    ratios = [g["sample"][0] / g["bare"][0] for g in rows]
    extra = [(g["sample"][1] - g["bare"][1]) / MB for g in rows]
    per_card = [(g["index400"][1] - g["sample"][1]) / (400 - len(sample_index()["shows"])) for g in rows]
    print()
    line("bare window, first frame (ms)", spread([g["bare"][0] for g in rows], "{:.0f}"))
    line("application, home list drawn (ms)", spread([g["sample"][0] for g in rows], "{:.0f}"))
    line("start-up ratio (application / bare)", spread(ratios), "<= 1.2", statistics.median(ratios) <= 1.2)
    line("application, window's first frame (ms)", spread([g["sample"][2] for g in rows], "{:.0f}"))
    line("window shown ratio (application / bare)", spread([g["sample"][2] / g["bare"][0] for g in rows]))
    line("bare window resident (MB)", spread([g["bare"][1] / MB for g in rows], "{:.1f}"))
    line("home screen resident (MB)", spread([g["sample"][1] / MB for g in rows], "{:.1f}"))
    line("home screen over bare window (MB)", spread(extra, "{:.1f}"), "<= 30", statistics.median(extra) <= 30)
    line("400-season index resident (MB)", spread([g["index400"][1] / MB for g in rows], "{:.1f}"))
    line("per extra home card (KB)", spread(per_card, "{:.1f}"), "<= 50", statistics.median(per_card) <= 50)
    if against:
        print(f"\n  against {against}:")
        line("its home list drawn (ms)", spread([g["against"][0] for g in rows], "{:.0f}"))
        line("its start-up ratio (it / bare)", spread([g["against"][0] / g["bare"][0] for g in rows]))
        line("this build against it (home list drawn)", spread([g["sample"][0] / g["against"][0] for g in rows]))
        line("its home screen over bare window (MB)",
             spread([(g["against"][1] - g["bare"][1]) / MB for g in rows], "{:.1f}"))


def flick(runs, step):
    print(f"\n== flicking 10,000 contestants, {step} px per frame ({runs} interleaved runs each)", flush=True)
    season_catalogue("season10k", 10000)
    results = []
    row_height = None
    for i in range(runs):
        order = ["app", "bare"] if i % 2 == 0 or row_height is None else ["bare", "app"]
        got = {}
        for what in order:
            if what == "app":
                rep, _, _, note = app("season10k", "flick", "done", timeout_s=900, VELMORIN_PROBE_STEP=step)
                if note:
                    raise RuntimeError(f"flick: {note}")
                rows, height = int(rep["rows"].split()[0]), float(rep["rows"].split()[2])
                row_height = row_height or height / rows
                bare_rows = rows
            else:
                rep, _, _, note = run_probed([f"{BUILD}/bench/velmorin_bare_list", str(bare_rows),
                                              f"{row_height:.3f}", str(step)], {}, "cpu_ms", 900)
                if note:
                    raise RuntimeError(f"bare list: {note}")
            frames = [float(x) for x in rep["frame_ms"].split()]
            got[what] = (statistics.median(frames), 100 * sum(f > 25 for f in frames) / len(frames), len(frames),
                         float(rep["cpu_ms"]) / len(frames))
        results.append(got)
        print(f"  run {i + 1}: app median {got['app'][0]:.2f} ms, {got['app'][1]:.1f} % over 25 ms, "
              f"CPU {got['app'][3]:.2f} ms a frame ({got['app'][2]} frames); bare median {got['bare'][0]:.2f} ms, "
              f"{got['bare'][1]:.1f} %, CPU {got['bare'][3]:.2f} ms a frame ({got['bare'][2]} frames)", flush=True)
    ratios = [g["app"][0] / g["bare"][0] for g in results]
    over = [g["app"][1] for g in results]
    print()
    line("rows, average row height (px)", f"{bare_rows}, {row_height:.1f}")
    line("application median frame (ms)", spread([g["app"][0] for g in results]))
    line("bare ListView median frame (ms)", spread([g["bare"][0] for g in results]))
    line("median frame ratio (application / bare)", spread(ratios), "<= 1.5", statistics.median(ratios) <= 1.5)
    line("application frames over 25 ms (%)", spread(over, "{:.1f}"), "<= 5", statistics.median(over) <= 5)
    line("bare ListView frames over 25 ms (%)", spread([g["bare"][1] for g in results], "{:.1f}"))
    # Every thread of the process, the rasteriser's included: on a loaded machine the frames
    # slow down with the CPU they need.
    line("application CPU a frame (ms)", spread([g["app"][3] for g in results]))
    line("bare ListView CPU a frame (ms)", spread([g["bare"][3] for g in results]))
    line("CPU a frame ratio (application / bare)", spread([g["app"][3] / g["bare"][3] for g in results]))


def soak(runs):
    print(f"\n== large index, repeated visits, large body ({runs} runs each)", flush=True)
    index_catalogue("index100k", 100000)
    if not os.path.exists(os.path.join(root_dir(), "season10k")):
        season_catalogue("season10k", 10000)

    print("  -- an index of 100,000 shows against the sample", flush=True)
    extra, jumps, worst, closes, failures, undrawn_closes = [], [], [], [], [], 0
    for i in range(runs):
        sample_ms, sample_rss, _ = app_home("sample")
        rep, start, exit_ns, note = app("index100k", "bigindex", "close_ns", timeout_s=180,
                                        rss_cap_kb=3 * 1024 * MB, wait_exit=True)
        if "rss_kb" in rep and "drawn_ns" in rep:
            extra.append((int(rep["rss_kb"]) - sample_rss) / MB)
        if "jump_ms" in rep:
            jumps.append(float(rep["jump_ms"]))
        if "max_ms" in rep.get("frames", ""):
            worst.append(float(rep["frames"].split()[6]))
        if exit_ns and "close_ns" in rep:
            closes.append((exit_ns - int(rep.get("close_due_ns", rep["close_ns"]))) / 1e6)
            undrawn_closes += "drawn_ns" not in rep
        if "close_due_ns" in rep:
            failures.append("not drawn by the close request")
        drawn = f"{(int(rep['drawn_ns']) - start) / 1e6:.0f} ms" if "drawn_ns" in rep else "never"
        if note and "close_ns" not in rep:
            note += "; the close request due 30 s after the start was not handled"
        if note:
            failures.append(note)
        resident = "?" if "rss_kb" not in rep else f"{int(rep['rss_kb']) // MB} MB" + (
            "" if "drawn_ns" in rep else " at the close request")
        seen = int(rep.get("peak_seen_kb", "0")) // MB
        close = f"{closes[-1]:.0f} ms" if exit_ns and closes else "?"
        print(f"  run {i + 1}: sample {sample_rss // MB} MB; 100,000 shows: drawn {drawn}, resident {resident} "
              f"(highest seen {seen} MB), jump {rep.get('jump_ms', '?')} ms, close {close}: {note or 'ok'}",
              flush=True)
    if extra:
        line("100,000 shows over the sample, resident (MB)", spread(extra, "{:.1f}"), "<= 100",
             statistics.median(extra) <= 100 and not failures)
    else:
        line("100,000 shows over the sample, resident (MB)", "not measured: " + "; ".join(failures), "<= 100", False)
    if jumps:
        line("jump to the end of the list, to its frame (ms)", spread(jumps, "{:.0f}"), "<= 1000",
             max(jumps) <= 1000)
    if worst:
        line("slowest frame of 200 steps of 400 px (ms)", spread(worst, "{:.0f}"), "<= 1000", max(worst) <= 1000)
    if closes:
        line(f"close request to process exit (ms; {undrawn_closes} before drawn)", spread(closes, "{:.0f}"),
             "<= 1000", max(closes) <= 1000)
    else:
        line("close request to process exit (ms)", "not measured", "<= 1000", False)

    print("  -- eight visits to a 10,000-contestant season against one", flush=True)
    growth = []
    for i in range(runs):
        rep, _, _, note = app("season10k", "visits", "done", timeout_s=600)
        if note:
            print(f"  run {i + 1}: {note}", flush=True)
            continue
        first, last = rep["visit1_rss_kb"], rep["visit8_rss_kb"]
        growth.append((int(last) - int(first)) / MB)
        print(f"  run {i + 1}: after one visit {int(first) // MB} MB, after eight {int(last) // MB} MB", flush=True)
    if growth:
        line("after eight visits over after one (MB)", spread(growth, "{:.1f}"), "<= 10", statistics.median(growth) <= 10)

    print("  -- a 100 MB body without Content-Length (bench/mem_body.cpp; MB = 10^6 bytes here)", flush=True)
    out = subprocess.run([f"{BUILD}/bench/velmorin_mem_body", str(max(runs, 5))], capture_output=True, text=True,
                         timeout=600).stdout
    for text in out.splitlines():
        print(f"  {text}", flush=True)
    rise = next((float(t.split()[3]) for t in out.splitlines() if t.startswith("/100MB")), None)
    line("100 MB body: peak over the memory before it (MB)", "not measured" if rise is None else f"{rise:.1f}",
         "<= 40", rise is not None and rise <= 40)


def run_with_output(argv, env_extra, timeout_s):
    """Like run_probed, and also reads the program's standard output: returns the reports
    and the lines it printed, each with the monotonic time it was read at."""
    r, w = os.pipe()
    env = dict(os.environ, VELMORIN_PROBE_FD=str(w), LD_PRELOAD=PROBE, **env_extra)
    log = open(os.path.join(WORK, "app.log"), "ab") if VERBOSE else subprocess.DEVNULL
    proc = subprocess.Popen(argv, env=env, pass_fds=(w,), stdout=subprocess.PIPE, stderr=log)
    os.close(w)
    out = proc.stdout.fileno()
    reports, printed, bufs, note = {}, [], {r: b"", out: b""}, None
    deadline = time.monotonic() + timeout_s
    try:
        while "done" not in reports or (reports.get("pop_ns") and not printed):
            left = deadline - time.monotonic()
            if left <= 0:
                note = "no 'done' (and failure line) within %.0f s" % timeout_s
                break
            ready, _, _ = select.select([fd for fd in bufs], [], [], min(left, 0.2))
            now = time.monotonic_ns()
            for fd in ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    del bufs[fd]
                    continue
                *lines, bufs[fd] = (bufs[fd] + chunk).split(b"\n")
                for text in lines:
                    if fd == out:
                        printed.append((now, text.decode(errors="replace")))
                    else:
                        key, _, value = text.decode().partition(" ")
                        reports[key] = value
            if r not in bufs:
                note = f"exited with {proc.poll()} before 'done'"
                break
    finally:
        proc.kill()
        proc.wait()
        os.close(r)
        proc.stdout.close()
    return reports, printed, note


def pop(runs, window_ms=200, frames=False):
    print(f"\n== Back during the decoding of a 30 MB season file ({runs} interleaved runs each)", flush=True)
    name = "season30mb"
    path = os.path.join(root_dir(), name, "json", "shows", "big.json")
    if not os.path.exists(path):
        season_catalogue(name, 76000)
    size = os.path.getsize(path)
    # Resident memory grows by the body as it arrives, then by the records as they are decoded:
    # once it has grown by the body and a half, the decoding is well under way.
    trigger_kb = int(size * 1.5) // 1024
    print(f"  season file {size / 1e6:.1f} MB; trigger at +{trigger_kb // MB} MB resident; window {window_ms} ms",
          flush=True)
    rows = []
    for i in range(runs):
        got = {}
        for what in (["pop", "floor"] if i % 2 == 0 else ["floor", "pop"]):
            env = {"VELMORIN_PROBE": "popdecode", "VELMORIN_CATALOGUE_URL": SERVER.url(name),
                   "VELMORIN_PROBE_TRIGGER_KB": str(trigger_kb), "VELMORIN_PROBE_WINDOW_MS": str(window_ms),
                   "VELMORIN_PROBE_POP": "1" if what == "pop" else "0", "VELMORIN_PROBE_FRAMES": "1" if frames else "0"}
            rep, printed, note = run_with_output([f"{BUILD}/host/velmorin"], env, 300)
            if note or "gap_ms" not in rep:
                raise RuntimeError(f"{what} run: {note or 'no gap reported'}")
            got[what] = {"gap": float(rep["gap_ms"]), "loaded": rep.get("loaded") == "1",
                         "events": rep.get("events", "")}
            if what == "pop":
                got[what]["call"] = float(rep["pop_call_ms"])
                got[what]["end"] = (printed[0][0] - int(rep["pop_ns"])) / 1e6
                got[what]["line"] = printed[0][1]
        rows.append(got)
        p, f = got["pop"], got["floor"]
        print(f"  run {i + 1}: pop: longest GUI gap {p['gap']:.1f} ms, pop() {p['call']:.2f} ms, task ended "
              f"{p['end']:.1f} ms after ('{p['line']}'); no pop: longest GUI gap {f['gap']:.1f} ms"
              + ("" if not f["loaded"] else " (season shown inside the window)"), flush=True)
        print(f"         pop: {p['events']}; no pop: {f['events']}", flush=True)
    gaps = [g["pop"]["gap"] for g in rows]
    print()
    line("longest GUI-thread gap from the pop (ms)", spread(gaps, "{:.1f}"), "<= 20", statistics.median(gaps) <= 20)
    line("longest GUI-thread gap, same window, no pop (ms)", spread([g["floor"]["gap"] for g in rows], "{:.1f}"))
    line("gap ratio (pop / no pop)", spread([g["pop"]["gap"] / g["floor"]["gap"] for g in rows]))
    line("Navigator::pop() call (ms)", spread([g["pop"]["call"] for g in rows]))
    ends = [g["pop"]["end"] for g in rows]
    line("pop to the task's end (ms)", spread(ends, "{:.1f}"), "<= 50", statistics.median(ends) <= 50)


# ---- Entry --------------------------------------------------------------------------------

def build(build_dir):
    subprocess.run(["bash", os.path.join(REPO, "scripts", "setup.sh")], check=True)
    subprocess.run(["cmake", "-S", REPO, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DVELMORIN_BUILD_BENCH=ON", "-DVELMORIN_BUILD_TESTS=OFF"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--parallel", "4", "--target", "velmorin_measure_programs"],
                   check=True)


def main():
    global BUILD, PROBE, WORK, SERVER, VERBOSE
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("what", nargs="*", default=["startup", "flick"],
                    choices=["startup", "flick", "soak", "pop", "all"])
    ap.add_argument("--runs", type=int, default=15, help="runs of each program (startup, flick)")
    ap.add_argument("--soak-runs", type=int, default=3, help="runs of each soak measure")
    ap.add_argument("--pop-runs", type=int, default=9, help="runs of each kind for pop")
    ap.add_argument("--pop-frames", action="store_true",
                    help="pop: list the frames (anim, sync, swap) and the popped screen's end among the events")
    ap.add_argument("--step", type=int, default=800, help="flick: pixels scrolled per frame (about one window)")
    ap.add_argument("--build", default=os.path.join(REPO, "build-bench"))
    ap.add_argument("--against", metavar="DIR",
                    help="startup: also start the application of another build (for instance an earlier "
                         "commit's build-bench), interleaved with the others, and compare the two")
    ap.add_argument("--no-build", action="store_true")
    ap.add_argument("--verbose", action="store_true", help="keep the application's log in the work folder")
    args = ap.parse_args()
    # Stopped from outside: still stop the server and the program under measure.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGINT, signal.default_int_handler)

    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)

    BUILD, VERBOSE = os.path.abspath(args.build), args.verbose
    if args.against and not os.access(os.path.join(args.against, "host", "velmorin"), os.X_OK):
        sys.exit(f"--against: no application at {args.against}/host/velmorin; build one with\n"
                 f"  cmake -S <its source> -B {args.against} -G Ninja -DCMAKE_BUILD_TYPE=Release "
                 f"-DVELMORIN_BUILD_BENCH=ON -DVELMORIN_BUILD_TESTS=OFF && cmake --build {args.against} --target velmorin")
    if not args.no_build:
        build(BUILD)
    PROBE = f"{BUILD}/bench/libvelmorin_probe.so"
    os.environ.update(LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb", QT_QUICK_BACKEND="")
    WORK = tempfile.mkdtemp(prefix="velmorin-bench-")
    os.environ.setdefault("XDG_RUNTIME_DIR", WORK)
    os.makedirs(root_dir())
    SERVER = Server(root_dir())
    try:
        copy_sample(root_dir())
        what = {"startup", "flick", "soak", "pop"} if "all" in args.what else set(args.what)
        print(f"Release build {BUILD}; catalogue server {SERVER.origin}; work folder {WORK}", flush=True)
        if "startup" in what:
            startup(args.runs, os.path.abspath(args.against) if args.against else None)
        if "flick" in what:
            flick(args.runs, args.step)
        if "soak" in what:
            soak(args.soak_runs)
        if "pop" in what:
            pop(args.pop_runs, frames=args.pop_frames)
    finally:
        SERVER.stop()
        if not VERBOSE:
            shutil.rmtree(WORK, ignore_errors=True)


BUILD = PROBE = WORK = SERVER = None
VERBOSE = False

if __name__ == "__main__":
    main()
