#!/usr/bin/env python3
# Usage (any build of the app and tools/catalogue_server, e.g. the one scripts/test.sh makes):
#   xvfb-run -a -s "-screen 0 1280x1024x24" python3 scripts/startup_time.py build/test
# Start-up time to a drawn home list: launch the app, wait for the index's success
# result in its log, then for the second frame rendered after it. bench/portal_startup.py
# measures with the same two functions.
import os, statistics, subprocess, sys, time


def start_catalogue_server(build):
    """The sample catalogue on a free port: the server prints "listening on <base address>"
    once it accepts connections. Returns the server process and that address."""
    server = subprocess.Popen([f"{build}/tools/catalogue_server", "--root", "catalogue",
                               "--prefix", "/torvane/resources/main/velmorin/"], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith("listening on "):
        sys.exit("the catalogue server did not start")
    return server, line[len("listening on "):].strip()


def app_environment(base_url, **extra):
    return dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb",
                QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true",
                VELMORIN_CATALOGUE_URL=base_url, **extra)


def time_to_home(build, env):
    """Milliseconds from launch to the second frame after the index's success line, or None."""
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


if __name__ == "__main__":
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    server, base_url = start_catalogue_server(build)
    env = app_environment(base_url)
    times = [t for t in (time_to_home(build, env) for _ in range(int(os.environ.get("RUNS", "9")))) if t is not None]
    server.kill()
    print("runs (ms):", " ".join(f"{t:.0f}" for t in times))
    print(f"median: {statistics.median(times):.0f} ms")
