"""Builds the Debian package as `make package` does, in a folder of the build,
and checks it: Debian's layout for games, the declared relations, and no
error from lintian (when it is installed).

Usage: test_package.py SOURCE_DIR BUILD_DIR"""

import glob
import os
import shutil
import subprocess
import sys

SKIPPED = 77
EXPECTED = ["./usr/games/kingfisher", "./usr/share/games/kingfisher/strings/notice1.jvq",
            "./usr/share/games/kingfisher/strings/notice2.jvq",
            "./usr/share/doc/kingfisher/README.md", "./usr/share/doc/kingfisher/copyright",
            "./usr/share/doc/kingfisher/changelog.gz", "./usr/share/man/man6/kingfisher.6.gz"]


def field(package, name):
    return subprocess.run(["dpkg-deb", "-f", package, name], check=True, capture_output=True,
                          text=True).stdout.strip()


def main(source, build):
    if not shutil.which("dpkg-deb"):
        print("package: skipped, no dpkg-deb here")
        return SKIPPED
    folder = os.path.join(build, "package-test")
    subprocess.run(["make", "-C", source, "package", "PACKAGE_BUILD=" + folder, "JOBS=4"],
                   check=True, capture_output=True)
    [package] = glob.glob(os.path.join(folder, "kingfisher_*.deb"))
    listing = subprocess.run(["dpkg-deb", "-c", package], check=True, capture_output=True,
                             text=True).stdout
    files = [line.split()[-1] for line in listing.splitlines()]
    for path in EXPECTED:
        assert path in files, (path, listing)
    assert not [f for f in files if f.startswith("./usr/bin")], listing
    modes = ("-rw-r--r-- root/root", "-rwxr-xr-x root/root", "drwxr-xr-x root/root")
    assert all(line.startswith(modes) for line in listing.splitlines()), listing
    assert field(package, "Recommends") == "curl"
    assert field(package, "Suggests") == "xdg-utils"
    assert field(package, "Section") == "games"
    assert "libc6" in field(package, "Depends")
    if shutil.which("lintian"):
        report = subprocess.run(["lintian", package], capture_output=True, text=True)
        errors = [line for line in report.stdout.splitlines() if line.startswith("E:")]
        assert not errors, report.stdout
        print(report.stdout, end="")
    else:
        print("package: lintian not installed, its check left out")
    print("package: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
