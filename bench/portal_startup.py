#!/usr/bin/env python3
# Start-up to the drawn home list with a desktop portal that never answers, against the
# floor of a session bus without a portal (its Read fails at once), interleaved, medians.
# Usage (test build configured as scripts/test.sh does, with -DVELMORIN_BUILD_BENCH=ON):
#   xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/portal_startup.py build/test
# Measures like scripts/startup_time.py: from launch to the second frame after the index's
# success line.
import os, statistics, subprocess, sys, time

build = sys.argv[1] if len(sys.argv) > 1 else "build/test"
runs = int(os.environ.get("RUNS", "7"))

def bus():
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, text=True)
    return daemon, daemon.stdout.readline().strip()

def launch(env):
    start = time.monotonic()
    app = subprocess.Popen([f"{build}/host/velmorin"], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                           env=env, text=True)
    seen, frames, took = False, 0, None
    for line in app.stderr:
        if "Result: Resource(status=SUCCESS" in line:
            seen = True
        elif seen and "frame rendered" in line:
            frames += 1
            if frames == 2:
                took = (time.monotonic() - start) * 1000
                break
    app.kill(); app.wait()
    return took

base = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb",
            QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true")
base.pop("VELMORIN_DARK", None)
# The sample catalogue on a free port; the server prints its address once it accepts connections.
server = subprocess.Popen([f"{build}/tools/catalogue_server", "--root", "catalogue",
                           "--prefix", "/torvane/resources/main/velmorin/"], stdout=subprocess.PIPE, text=True)
line = server.stdout.readline()
if not line.startswith("listening on "):
    sys.exit("the catalogue server did not start")
base["VELMORIN_CATALOGUE_URL"] = line[len("listening on "):].strip()
silent_daemon, silent_address = bus()
bare_daemon, bare_address = bus()
portal = subprocess.Popen([f"{build}/bench/gui_thread/silent_portal"], stdout=subprocess.PIPE, text=True,
                          env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=silent_address))
assert portal.stdout.readline().strip() == "ready", "the stand-in portal did not start"
# One launch that is not counted warms the file caches.
launch(dict(base, DBUS_SESSION_BUS_ADDRESS=bare_address))
silent, bare = [], []
for _ in range(runs):
    silent.append(launch(dict(base, DBUS_SESSION_BUS_ADDRESS=silent_address)))
    bare.append(launch(dict(base, DBUS_SESSION_BUS_ADDRESS=bare_address)))
for p in (portal, silent_daemon, bare_daemon, server):
    p.kill(); p.wait()
print("portal that never answers (ms):", " ".join(f"{t:.0f}" for t in silent))
print("no portal, the floor (ms):     ", " ".join(f"{t:.0f}" for t in bare))
ms, mb = statistics.median(silent), statistics.median(bare)
print(f"median {ms:.0f} ms against {mb:.0f} ms: ratio {ms / mb:.2f}")
