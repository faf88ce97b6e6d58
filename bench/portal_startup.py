#!/usr/bin/env python3
# Start-up to the drawn home list with a desktop portal that never answers, against the
# floor of a session bus without a portal (its Read fails at once), interleaved, medians.
# Usage (test build configured as scripts/test.sh does, with -DVELMORIN_BUILD_BENCH=ON):
#   xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/portal_startup.py build/test
# Measured as scripts/startup_time.py measures: from launch to the second frame after the
# index's success line.
import os, statistics, subprocess, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from startup_time import app_environment, start_catalogue_server, time_to_home

build = sys.argv[1] if len(sys.argv) > 1 else "build/test"
runs = int(os.environ.get("RUNS", "7"))

needed = [f"{build}/host/velmorin", f"{build}/tools/catalogue_server", f"{build}/bench/gui_thread/silent_portal"]
missing = [p for p in needed if not os.access(p, os.X_OK)]
if missing:
    sys.exit("missing " + ", ".join(missing) + f": build them first, e.g. cmake --build {build} "
             "--target velmorin_measure_programs (a build configured with -DVELMORIN_BUILD_BENCH=ON)")


def bus():
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, text=True)
    started.append(daemon)
    return daemon.stdout.readline().strip()


started = []  # every process this script starts, stopped however it ends
try:
    server, base_url = start_catalogue_server(build)
    started.append(server)
    base = app_environment(base_url)
    base.pop("VELMORIN_DARK", None)
    silent_address = bus()
    bare_address = bus()
    portal = subprocess.Popen([f"{build}/bench/gui_thread/silent_portal"], stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=silent_address))
    started.append(portal)
    if portal.stdout.readline().strip() != "ready":
        sys.exit("the stand-in portal did not start")
    # One launch that is not counted warms the file caches.
    time_to_home(build, dict(base, DBUS_SESSION_BUS_ADDRESS=bare_address))
    silent, bare = [], []
    for _ in range(runs):
        silent.append(time_to_home(build, dict(base, DBUS_SESSION_BUS_ADDRESS=silent_address)))
        bare.append(time_to_home(build, dict(base, DBUS_SESSION_BUS_ADDRESS=bare_address)))
finally:
    for p in reversed(started):
        p.kill()
        p.wait()
print("portal that never answers (ms):", " ".join(f"{t:.0f}" for t in silent))
print("no portal, the floor (ms):     ", " ".join(f"{t:.0f}" for t in bare))
ms, mb = statistics.median(silent), statistics.median(bare)
print(f"median {ms:.0f} ms against {mb:.0f} ms: ratio {ms / mb:.2f}")
