"""In a locale whose codeset is GBK the game writes GBK bytes: the title line
and the login prompt come out in GBK, and the login goes on as usual. The
locale is built for the test (localedef); where it cannot be built the test
is skipped (status 77)."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from kitty_pty import KittyPty

SKIPPED = 77


def gbk_locale():
    folder = tempfile.mkdtemp(prefix="kf-locale-")
    try:
        subprocess.run(["localedef", "-i", "zh_CN", "-f", "GBK", os.path.join(folder, "zh_CN.GBK")],
                       check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError):
        return None
    return {"LOCPATH": folder, "LANG": "zh_CN.GBK", "LC_ALL": "zh_CN.GBK"}


def main(binary):
    environment = gbk_locale()
    if environment is None:
        print("gbk: skipped, no GBK locale can be built here")
        return SKIPPED
    with KittyPty(binary, speaks_protocol=False, env=environment) as term:
        term.wait_for(("初始存档码:" + "A0000").encode("gbk"))
        assert "\x1b[31m翠\x1b[33m鸟".encode("gbk") in term.output, term.output[:300]
        assert "翠".encode() not in term.output, "UTF-8 on a GBK terminal"
        term.send(b"A0000\n")
        term.wait_for(b"(0")
        term.send(b"0\n")
        term.wait_for("已是最新版本".encode("gbk"))
        term.send(b"\x03")
        assert term.wait_exit() == 130
    print("gbk: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
