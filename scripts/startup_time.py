#!/usr/bin/env python3
# Usage (build configured with the loopback catalogue address, as scripts/test.sh does):
#   xvfb-run -a -s "-screen 0 1280x1024x24" python3 scripts/startup_time.py build/test
# Start-up time to a drawn home list: launch the app, wait for the index's success
# result in its log, then for the second frame rendered after it.
import os, statistics, subprocess, sys, time
build = sys.argv[1] if len(sys.argv) > 1 else "build"
env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb",
           QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true")
server = subprocess.Popen([f"{build}/tools/catalogue_server", "--root", "catalogue", "--port", "8765",
                           "--prefix", "/torvane/resources/main/velmorin/"], stdout=subprocess.DEVNULL)
time.sleep(0.3)
times = []
for _ in range(int(os.environ.get("RUNS", "9"))):
    start = time.monotonic()
    app = subprocess.Popen([f"{build}/host/velmorin"], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
    seen, frames = False, 0
    for line in app.stderr:
        if "Result: Resource(status=SUCCESS" in line:
            seen = True
        elif seen and "frame rendered" in line:
            frames += 1
            if frames == 2:
                times.append((time.monotonic() - start) * 1000)
                break
    app.kill(); app.wait()
server.kill()
print("runs (ms):", " ".join(f"{t:.0f}" for t in times))
print(f"median: {statistics.median(times):.0f} ms")
