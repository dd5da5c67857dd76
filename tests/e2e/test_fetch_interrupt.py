"""Ctrl+C while the update feed is fetched ends the game at once, with the
terminal as it was, even when the website answers slowly. The game is
pointed at a website on this machine, port 8000, that this test plays (it
skips when that port is taken)."""

import http.server
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from kitty_pty import KittyPty

SKIPPED = 77
LOADING = "资源加载中".encode()


class Stall(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.write(b"3\n")
        self.wfile.flush()
        time.sleep(10)


def main(binary):
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 8000), Stall)
    except OSError:
        print("fetch interrupt: skipped, port 8000 is taken")
        sys.exit(SKIPPED)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    site = {"KINGFISHER_SITE": "http://127.0.0.1:8000"}
    with KittyPty(binary, speaks_protocol=False, env=site) as term:
        term.wait_for(b"A0000")
        term.send(b"A0000\n")
        term.wait_for(b"(0")
        term.send(b"1\n")
        term.wait_for(LOADING)
        time.sleep(0.3)  # curl is waiting for the rest of the body
        term.send(b"\x03")
        began = time.monotonic()
        assert term.wait_exit(timeout=3.0) == 130, term.status
        took = time.monotonic() - began
        assert took < 1.0, "Ctrl+C took %.1f s to end the fetch" % took
        assert term.modes_restored(), "terminal modes differ after the game"
    server.shutdown()
    print("fetch interrupt: ok")


if __name__ == "__main__":
    main(sys.argv[1])
