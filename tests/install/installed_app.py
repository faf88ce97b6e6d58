#!/usr/bin/env python3
# Usage: installed_app.py SOURCE_DIR BUILD_DIR   (a display is needed: ctest runs it under Xvfb)
# Installs the build into a fresh prefix with `cmake --install`, then starts the installed
# application through <prefix>/bin/velmorin, from a folder that holds nothing of it, on the
# sample catalogue. It passes when the application draws the home list and has found its string
# bundle and analytics configuration on the way; it fails when the application ends first.
import os, re, subprocess, sys, tempfile

source, build = (os.path.abspath(p) for p in sys.argv[1:3])
sys.path.insert(0, os.path.join(source, "scripts"))
from startup_time import app_environment, start_catalogue_server  # noqa: E402

# Lines the application writes when its resources are not where it looks for them.
COMPLAINTS = re.compile(r"bundle with identifier .* not found|analytics: (no|malformed) configuration"
                        r"|App could not be created|qrc:/.*(Error|error)")
EXPECTED = ["bin/velmorin", "lib/velmorin/velmorin", "lib/velmorin/Analytics.json",
            "lib/velmorin/com.velmorin.shared.MR.bundle/Info.json",
            "lib/velmorin/com.velmorin.shared.MR.bundle/en.lproj/Localizable.json"]


def main():
    with tempfile.TemporaryDirectory() as prefix, tempfile.TemporaryDirectory() as elsewhere:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True)
        missing = [p for p in EXPECTED if not os.path.exists(os.path.join(prefix, p))]
        if missing:
            sys.exit(f"not installed: {', '.join(missing)}")

        os.chdir(source)
        server, base_url = start_catalogue_server(build)
        app = subprocess.Popen([os.path.join(prefix, "bin", "velmorin")], cwd=elsewhere,
                               env=app_environment(base_url), text=True,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            failure = watch(app.stdout)
        finally:
            app.kill(); app.wait()
            server.kill(); server.wait()
    if failure:
        sys.exit(failure)
    print("the installed application drew its home list")


def watch(output):
    """None once the index has loaded and two frames were drawn after it; else what went wrong."""
    loaded, frames = False, 0
    for line in output:
        if COMPLAINTS.search(line):
            return f"the installed application complained: {line.strip()}"
        if "Result: Resource(status=SUCCESS" in line:
            loaded = True
        elif loaded and re.search(r"frame (rendered|prepared)", line, re.IGNORECASE):
            frames += 1
            if frames == 2:
                return None
    return "the installed application ended before it drew its home list"


if __name__ == "__main__":
    main()
