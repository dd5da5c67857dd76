"""`make install` staged in DESTDIR and `make uninstall` after it: the
uninstall removes the staged files and nothing else. A sentinel file lies at
each path the install lists without its DESTDIR (where a live install would
be): every sentinel is still there afterwards. An uninstall with another
DESTDIR or PREFIX than the install's refuses and removes nothing.

Usage: test_uninstall.py SOURCE_DIR BUILD_DIR"""

import os
import subprocess
import sys
import tempfile

SENTINEL = "a file of the live system\n"


def make(source, build, target, **variables):
    command = ["make", "-s", "-C", source, target, "BUILD=" + build]
    command += ["%s=%s" % item for item in variables.items()]
    return subprocess.run(command, capture_output=True, text=True)


def files_under(folder):
    return sorted(os.path.join(root, name) for root, _, names in os.walk(folder)
                  for name in names)


def main(source, build):
    top = tempfile.mkdtemp(prefix="kf-uninstall-")
    live = os.path.join(top, "live", "usr")
    stage = os.path.join(top, "stage")
    installed = make(source, build, "install", DESTDIR=stage, PREFIX=live)
    assert installed.returncode == 0, installed.stderr
    with open(os.path.join(build, "install_manifest.txt")) as f:
        listed = [line for line in f.read().splitlines() if line]
    staged = files_under(stage)
    assert staged == sorted(stage + path for path in listed), (staged, listed)
    for path in listed:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(SENTINEL)

    refused = [{"PREFIX": live},  # the DESTDIR left out
               {"DESTDIR": stage, "PREFIX": os.path.join(top, "elsewhere")},
               {"DESTDIR": os.path.join(top, "other-stage"), "PREFIX": live}]
    for variables in refused:
        said = make(source, build, "uninstall", **variables)
        assert said.returncode != 0 and "nothing removed" in said.stderr, (variables, said)
        assert files_under(stage) == staged, variables

    removed = make(source, build, "uninstall", DESTDIR=stage, PREFIX=live)
    assert removed.returncode == 0, removed.stderr
    assert files_under(stage) == [], files_under(stage)
    # The game's own folders went with their files; the shared ones stay.
    left = [root for root, _, _ in os.walk(stage) if "kingfisher" in root]
    assert left == [], left
    for path in listed:
        with open(path) as f:
            assert f.read() == SENTINEL, path
    assert not os.path.exists(os.path.join(build, "install_manifest.txt"))
    again = make(source, build, "uninstall", DESTDIR=stage, PREFIX=live)
    assert again.returncode != 0 and "nothing installed" in again.stderr, again
    print("uninstall: ok, %d staged files removed, %d sentinels kept" % (len(staged), len(listed)))


if __name__ == "__main__":
    main(*sys.argv[1:])
