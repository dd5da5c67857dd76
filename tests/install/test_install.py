"""Installs the game into a temporary prefix, stripped, in the layout the
build was configured with, and runs the installed program: help, version and
a wrong option answer without touching the terminal; started from any
folder it keeps the player's files in the player's data folder (made when
missing), and without any home it refuses to play; with -C it plays in the folder given and, with no strings/ of its
own, shows the announcements installed beside the program. The desktop
entry and the AppStream data pass their validators when those are
installed. The installed program holds no path of the source or build tree,
no address of a site on this machine and no .comment section.

A sanitizer build's program names its source files in its reports, and so
holds the tree's path: SANITIZED (ON) leaves that check out.

Usage: test_install.py BUILD_DIR VERSION BIN_DIR DATA_DIR DOC_DIR APP_ID SOURCE_DIR SANITIZED"""

import os
import pty
import shlex
import shutil
import subprocess
import sys
import tempfile
import termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from test_exit_paths import interrupt  # noqa: E402
from tmux_terminal import TmuxTerminal  # noqa: E402

SAVED = "修改已生效"


def installed_files(bin_dir, data_dir, doc_dir, app_id):
    files = [bin_dir + "/kingfisher", data_dir + "/strings/notice1.jvq",
             data_dir + "/strings/notice2.jvq", doc_dir + "/README",
             "share/man/man6/kingfisher.6.gz", "share/applications/%s.desktop" % app_id,
             "share/metainfo/%s.metainfo.xml" % app_id,
             "share/icons/hicolor/scalable/apps/%s.svg" % app_id]
    files += ["share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, app_id)
              for size in (16, 32, 48, 64, 128, 256)]
    return files


def on_a_terminal(program, *arguments, cwd=None):
    """Runs the program with a pseudo-terminal as its input and output; gives
    its status, what it wrote, and whether the terminal's modes are as they
    were."""
    leader, follower = pty.openpty()
    before = termios.tcgetattr(follower)
    run = subprocess.run([program, *arguments], stdin=follower, stdout=follower,
                         stderr=follower, timeout=10, cwd=cwd)
    after = termios.tcgetattr(follower)
    os.close(follower)
    written = b""
    try:
        while chunk := os.read(leader, 4096):
            written += chunk
    except OSError:
        pass
    os.close(leader)
    return run.returncode, written.decode(), before == after


def check_answers(program, version):
    status, written, same = on_a_terminal(program, "--help")
    assert status == 0 and "--dir DIR" in written and same, (status, written)
    assert "KINGFISHER_CHORD_MS" in written and ".local/share/kingfisher" in written, written
    status, written, same = on_a_terminal(program, "--version")
    assert status == 0 and written.strip() == "kingfisher " + version and same, (status, written)
    status, written, same = on_a_terminal(program, "--fast")
    first = written.splitlines()[0]
    assert status == 2 and first == "kingfisher: unknown option --fast" and same, written
    assert "Usage: kingfisher" in written and "\x1b" not in written, repr(written)
    bad = subprocess.run([program, "--fast"], capture_output=True, text=True)
    assert bad.stdout == "" and bad.stderr.startswith("kingfisher: unknown option"), bad


def launcher(command):
    """A program that runs the shell command line given, for the terminal."""
    path = os.path.join(tempfile.mkdtemp(prefix="kf-run-"), "kingfisher-launched")
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexec %s\n" % command)
    os.chmod(path, 0o755)
    return path


def play_and_save(command, cwd, announcements=True):
    """Logs in, looks at the announcements when asked, and saves."""
    with TmuxTerminal(launcher(command), cwd=cwd) as term:
        term.log_in()
        if announcements:
            term.key("C-z")
            term.wait_for("v1.1版本更新内容:")
            term.type("x")
        term.wait_for("已是最新版本")
        term.type("0")
        term.wait_for(SAVED)
        interrupt(term)


def saved_in(folder):
    with open(os.path.join(folder, "file", "userdata.txt")) as f:
        return f.read() == "A0000"


def check_play_folder(program):
    folder = tempfile.mkdtemp(prefix="kf-play-")
    elsewhere = tempfile.mkdtemp(prefix="kf-cwd-")
    play_and_save("%s -C %s" % (shlex.quote(program), shlex.quote(folder)), elsewhere)
    assert saved_in(folder) and os.listdir(elsewhere) == [], os.listdir(elsewhere)


def check_data_folder(program):
    """The player's data folder from XDG_DATA_HOME, else under HOME."""
    top = tempfile.mkdtemp(prefix="kf-data-")
    started_in = os.path.join(top, "started-in")
    os.mkdir(started_in)
    xdg = os.path.join(top, "xdg", "not-yet")
    play_and_save("env XDG_DATA_HOME=%s %s" % (shlex.quote(xdg), shlex.quote(program)),
                  started_in)
    assert saved_in(os.path.join(xdg, "kingfisher"))
    home = os.path.join(top, "home")
    os.mkdir(home)
    play_and_save("env -u XDG_DATA_HOME HOME=%s %s" % (shlex.quote(home), shlex.quote(program)),
                  started_in, announcements=False)
    assert saved_in(os.path.join(home, ".local", "share", "kingfisher"))
    assert os.listdir(started_in) == [], os.listdir(started_in)


def unknown_account():
    """A user id the account database does not know, or None."""
    import pwd
    for uid in range(4000000, 4000100):
        try:
            pwd.getpwuid(uid)
        except KeyError:
            return uid
    return None


def check_no_home(program):
    """Without HOME and without a home in the account database, the game
    says so and ends with status 1, leaving the folder it was started in
    alone. Needs root, to run as an account the database does not know."""
    uid = unknown_account()
    if os.geteuid() != 0 or not shutil.which("setpriv") or uid is None:
        print("install: not root or no setpriv here, the check without a home left out")
        return
    started_in = tempfile.mkdtemp(prefix="kf-homeless-")
    os.chmod(started_in, 0o777)
    status, written, same = on_a_terminal(
        "env", "-u", "HOME", "-u", "XDG_DATA_HOME", "setpriv", "--reuid=%d" % uid,
        "--regid=%d" % uid, "--clear-groups", program, cwd=started_in)
    assert status == 1 and same, (status, written)
    assert written.startswith("kingfisher: no folder for your saves"), written
    assert os.listdir(started_in) == [], os.listdir(started_in)


def check_stripped(program, trees):
    with open(program, "rb") as f:
        code = f.read()
    for text in trees + ["localhost"]:
        assert text.encode() not in code, text
    if shutil.which("readelf"):
        sections = subprocess.run(["readelf", "-S", "-W", program], capture_output=True,
                                  text=True).stdout
        assert ".comment" not in sections, sections
    if not shutil.which("file"):
        print("install: file(1) not installed, the stripped check left out")
        return
    kind = subprocess.run(["file", "-L", program], capture_output=True, text=True).stdout
    assert ", stripped" in kind, kind


def check_desktop_files(prefix, app_id):
    checks = [["desktop-file-validate", "share/applications/%s.desktop" % app_id],
              ["appstreamcli", "validate", "--no-net", "--pedantic",
               "share/metainfo/%s.metainfo.xml" % app_id]]
    for check in checks:
        if not shutil.which(check[0]):
            print("install: %s not installed, its check left out" % check[0])
            continue
        said = subprocess.run(check, cwd=prefix, capture_output=True, text=True)
        assert said.returncode == 0, (check, said.stdout, said.stderr)
        # desktop-file-validate says nothing on a clean file; appstreamcli
        # names every hint, even those it passes.
        assert said.stdout.strip() in ("", "✔ Validation was successful."), said.stdout


def main(build, version, bin_dir, data_dir, doc_dir, app_id, source, sanitized):
    prefix = tempfile.mkdtemp(prefix="kf-prefix-")
    os.chmod(prefix, 0o755)  # for the run as another account
    subprocess.run(["cmake", "--install", build, "--prefix", prefix, "--strip"], check=True,
                   capture_output=True)
    for path in installed_files(bin_dir, data_dir, doc_dir, app_id):
        assert os.path.isfile(os.path.join(prefix, path)), path
    program = os.path.join(prefix, bin_dir, "kingfisher")
    trees = [] if sanitized == "ON" else [os.path.realpath(source), os.path.realpath(build)]
    check_stripped(program, trees)
    check_desktop_files(prefix, app_id)
    check_answers(program, version)
    check_play_folder(program)
    check_data_folder(program)
    check_no_home(program)
    print("install: ok")


if __name__ == "__main__":
    main(*sys.argv[1:])
