"""Builds the Debian package as `make package` does, in a folder of the build,
and checks it: Debian's layout for games, the desktop files, compressed
documents, the declared relations, Debian's hardening in the program, no
site on this machine in it, the same file from a second packing, and no
error or warning from lintian (when it is installed).

Usage: test_package.py SOURCE_DIR BUILD_DIR"""

import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
EXPECTED = ["./usr/games/kingfisher", "./usr/share/games/kingfisher/strings/notice1.jvq",
            "./usr/share/games/kingfisher/strings/notice2.jvq",
            "./usr/share/doc/kingfisher/README", "./usr/share/doc/kingfisher/README.md.gz",
            "./usr/share/doc/kingfisher/copyright", "./usr/share/doc/kingfisher/changelog.gz",
            "./usr/share/man/man6/kingfisher.6.gz",
            "./usr/share/applications/org.example.kingfisher.desktop",
            "./usr/share/metainfo/org.example.kingfisher.metainfo.xml",
            "./usr/share/icons/hicolor/scalable/apps/org.example.kingfisher.svg",
            "./usr/share/icons/hicolor/48x48/apps/org.example.kingfisher.png"]


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True,
                          **options).stdout


def field(package, name):
    return run("dpkg-deb", "-f", package, name).strip()


def check_program(package):
    """Full hardening as Debian's flags give it, no compiler's name (.comment)
    and no site on this machine."""
    unpacked = tempfile.mkdtemp(prefix="kf-deb-")
    run("dpkg-deb", "-x", package, unpacked)
    program = os.path.join(unpacked, "usr", "games", "kingfisher")
    dynamic = run("readelf", "-d", program)
    assert "BIND_NOW" in dynamic or "FLAGS_1" in dynamic and "NOW" in dynamic, dynamic
    assert "GNU_RELRO" in run("readelf", "-l", program)
    assert ".comment" not in run("readelf", "-S", "-W", program)
    symbols = run("readelf", "--dyn-syms", "-W", program)
    assert "__stack_chk_fail" in symbols and "_chk@" in symbols.replace("__stack_chk_fail", "")
    with open(program, "rb") as f:
        assert b"localhost" not in f.read()


def check_lintian(package):
    if not shutil.which("lintian"):
        print("package: lintian not installed, its check left out")
        return
    report = subprocess.run(["lintian", "--pedantic", package], capture_output=True, text=True)
    print(report.stdout, end="")
    # The licence is not chosen yet: lintian may say so, and nothing else.
    problems = [line for line in report.stdout.splitlines()
                if line.startswith(("E:", "W:", "P:")) and "copyright" not in line]
    assert not problems, report.stdout


def main(source, build):
    if not shutil.which("dpkg-deb") or not shutil.which("dpkg-buildflags"):
        print("package: skipped, no dpkg-deb or dpkg-buildflags here")
        return SKIPPED
    folder = os.path.join(build, "package-test")
    run("make", "-C", source, "package", "PACKAGE_BUILD=" + folder, "JOBS=4")
    [package] = glob.glob(os.path.join(folder, "kingfisher_*.deb"))
    listing = run("dpkg-deb", "-c", package)
    files = [line.split()[-1] for line in listing.splitlines()]
    for path in EXPECTED:
        assert path in files, (path, listing)
    assert not [f for f in files if f.startswith("./usr/bin")], listing
    modes = ("-rw-r--r-- root/root", "-rwxr-xr-x root/root", "drwxr-xr-x root/root")
    assert all(line.startswith(modes) for line in listing.splitlines()), listing
    assert field(package, "Recommends") == ""
    assert field(package, "Suggests") == "curl, xdg-utils"
    assert field(package, "Section") == "games"
    assert "libc6" in field(package, "Depends")
    check_program(package)
    entry = run("sh", "-c", "dpkg-deb --fsys-tarfile %s | tar -xO "
                "./usr/share/applications/org.example.kingfisher.desktop" % package)
    assert "\nExec=/usr/games/kingfisher\n" in entry, entry

    # Packed again a moment later: the same bytes.
    first = package + ".first"
    shutil.copyfile(package, first)
    time.sleep(1.1)
    run("make", "-C", source, "package", "PACKAGE_BUILD=" + folder, "JOBS=4")
    assert filecmp.cmp(first, package, shallow=False), "two packings differ"
    check_lintian(package)
    print("package: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
