/*
 * Runs the curl fetch and the login screen's update notice against a real HTTP server on the
 * loopback address. A test writes feed files into its fresh working folder, starts a Python child
 * that serves them, and logs in through a scripted terminal whose fetch hook calls curl. The
 * outcome is read from the global news and from data.txt, the file the fetch fills. Other tests
 * call the fetch directly to check its time limit, Ctrl-C and a missing curl, or check how the
 * first line of a huge file is read.
 */
#include "shell/feed.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/posix/spawn.h"
#include "screens/login.h"
#include "shell/state.h"
#include "support/fresh_folder.h"
#include "support/scripted_terminal.h"

// POSIX leaves this declaration to the program. FeedServer passes it on, so the child gets this
// process's environment, PATH included.
extern char** environ;

namespace kf {
namespace {

using test::ScriptedTerminal;

// Serves the files of its working folder; a missing file is an error page
// whose body would announce an update, and /stall sends the first line of
// a long body and then nothing more; /endless sends a body of 1 MiB that
// starts with "3" without saying how long it is.
constexpr const char* server_script = R"(
import http.server, sys, time
class Feed(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        name = self.path.lstrip('/')
        if name == 'stall':
            self.send_response(200)
            self.send_header('Content-Length', '100')
            self.end_headers()
            self.wfile.write(b'3\n')
            self.wfile.flush()
            time.sleep(30)
            return
        if name == 'endless':  # no length given: only the reader can stop it
            self.send_response(200)
            self.end_headers()
            try:
                self.wfile.write(b'3\n' + b'x' * (1 << 20))
            except OSError:  # the reader has had enough
                pass
            return
        try:
            with open(name, 'rb') as f:
                body, status = f.read(), 200
        except OSError:
            body, status = b'3\n', 404
        self.send_response(status)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Feed)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// An unset PATH counts as empty: the loop then has no folder to try and the answer is false.
bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A port on 127.0.0.1 where nothing listens.
int closed_port() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 from the zeroing, so bind lets the kernel choose a free one. getsockname
    // reads back which it was, and closing the socket leaves nobody listening there.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The feed server, running in the current folder until destroyed.
class FeedServer {
  public:
    // Returns once the child has printed its port. The script prints it after the server object
    // has bound and begun to listen, so a test can connect at once, without a retry. Any failure
    // leaves port() at 0.
    FeedServer() {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end; it has no use for the read
        // end.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // posix_spawnp wants pointers to mutable characters, so the arguments live in local
        // strings that outlast the call.
        std::string program = "python3", flag = "-c", script = server_script;
        char* argv[] = {program.data(), flag.data(), script.data(), nullptr};
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        // The parent's own write end is closed by now. If the child dies before printing a line,
        // or never started, read meets the end of the pipe and the loop ends instead of waiting
        // forever.
        for (char ch; ::read(out[0], &ch, 1) == 1 && ch != '\n';) line += ch;
        ::close(out[0]);
        // An empty line converts to 0, the value the tests take as "did not start".
        port_ = std::atoi(line.c_str());
    }
    ~FeedServer() {
        // An id of -1 must not reach kill, which would take it as every process this user may
        // signal.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

std::string address(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + path;
}

class Feed : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and the test body is then not run either.
        if (!on_path("curl") || !on_path("python3")) GTEST_SKIP() << "needs curl and python3";
        reset_state();
    }
    // Logs in with leave to use the network while the website's feed lies
    // at the given address; returns whether the menu will show the notice.
    bool login_announces_update(const std::string& feed) {
        ScriptedTerminal term;
        term.type("A0000 1");
        // The hook ignores the address the game asks for and fetches the test's feed in its place;
        // the check on term.fetched below covers the address.
        term.on_fetch = [&feed](const std::string&, const std::string& file) {
            return posix::fetch_with_curl(feed, file, Millis(2000));
        };
        // news is a global, so a notice from an earlier round of a loop would otherwise count for
        // this one.
        news = 0;
        read(term);
        // Exactly one fetch, and of the website's own feed address.
        EXPECT_EQ(term.fetched, std::vector<std::string>{site_address(feed_path)});
        return news == 1;
    }
    // Made before the test body and destroyed after it, so a FeedServer local to a test is stopped
    // before its folder goes.
    test::FreshFolder folder;
};

// A line end after the 3, LF or CR LF, does not count as part of the line, but a blank does:
// "3\r\n" announces and "3 \n" does not.
TEST_F(Feed, OnlyAFirstLineOfExactlyThreeAnnouncesAnUpdate) {
    const struct {
        std::string body;
        bool announced;
    } cases[] = {
        {"3", true},    {"3\n", true},    {"3\r\n", true}, {"3\nv1.2\n", true},
        {"4\n", false}, {"3.0\n", false}, {"3 \n", false}, {"", false},
    };
    FeedServer server;
    ASSERT_NE(server.port(), 0) << "the feed server did not start";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::PrintToString(cases[i].body));
        const std::string name = "feed" + std::to_string(i) + ".txt";
        folder.write(name, cases[i].body);
        EXPECT_EQ(login_announces_update(address(server.port(), name)), cases[i].announced);
        // The body is kept byte for byte, line ends included, whether or not it announces
        // anything.
        EXPECT_EQ(folder.read("data.txt"), cases[i].body);
    }
}

TEST_F(Feed, FailedFetchesLeaveTheNoticeOffAndNoOldFeedBehind) {
    FeedServer server;
    ASSERT_NE(server.port(), 0) << "the feed server did not start";
    const std::string feeds[] = {
        address(server.port(), "missing.txt"),  // an error page saying 3
        address(closed_port(), "data.txt"),     // nobody listening
    };
    for (const std::string& feed : feeds) {
        SCOPED_TRACE(feed);
        // This file would announce an update by itself, so a failed fetch that left it in place
        // would turn the notice on.
        folder.write("data.txt", "3\n");  // left by an earlier run
        EXPECT_FALSE(login_announces_update(feed));
        EXPECT_EQ(folder.read("data.txt"), "");
    }
}

TEST_F(Feed, FetchThatTimesOutWithHalfABodyAnnouncesNothing) {
    FeedServer server;
    ASSERT_NE(server.port(), 0) << "the feed server did not start";
    ScriptedTerminal term;
    term.type("A0000 1");
    term.on_fetch = [&server](const std::string&, const std::string& file) {
        // The server promises 100 bytes, sends 2 and sleeps for 30 seconds, so the limit of 300 ms
        // is what ends this fetch.
        return posix::fetch_with_curl(address(server.port(), "stall"), file, Millis(300));
    };
    read(term);
    // The half that arrived reads like a full announcement. Only the failed result of the fetch
    // keeps news at 0.
    EXPECT_EQ(folder.read("data.txt"), "3\n");
    EXPECT_EQ(news, 0);
}

TEST_F(Feed, BodyPastTheBoundAnnouncesNothingAndOnlyItsStartIsKept) {
    FeedServer server;
    ASSERT_NE(server.port(), 0) << "the feed server did not start";
    // 1048578 bytes, announced by Content-Length. The endless body has the same bytes without a
    // length, so there the bound can only be noticed while reading.
    folder.write("big.txt", "3\n" + std::string(1 << 20, 'x'));  // its length said
    for (const char* path : {"big.txt", "endless"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(login_announces_update(address(server.port(), path)));
        EXPECT_LE(folder.read("data.txt").size(), Terminal::most_fetched_bytes);
    }
}

TEST_F(Feed, CurlReadsNoUserConfiguration) {
    const std::vector<std::string> arguments = posix::curl_arguments("http://x/", Millis(5000));
    ASSERT_GE(arguments.size(), 2U);
    EXPECT_EQ(arguments[1], "-q");  // only taken as the first argument
    FeedServer server;
    ASSERT_NE(server.port(), 0) << "the feed server did not start";
    folder.write("feed.txt", "3\n");
    // If curl read this file, the body would land in stolen.txt.
    folder.write(".curlrc", "output = \"stolen.txt\"\n");
    // Copied into a string, since setenv may invalidate the text getenv points to. With the two
    // other variables unset, curl would look for .curlrc under HOME.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", folder.path().c_str(), 1);
    ::unsetenv("CURL_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    // Kept in a variable so that HOME is put back before anything is checked.
    const bool announced = login_announces_update(address(server.port(), "feed.txt"));
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_TRUE(announced);
    EXPECT_EQ(folder.read("stolen.txt"), "");
}

TEST_F(Feed, ALinkAtTheFeedFileIsReplacedNotWrittenThrough) {
    FeedServer server;
    ASSERT_NE(server.port(), 0) << "the feed server did not start";
    folder.write("feed.txt", "3\n");
    folder.write("outside.txt", "not the game's");
    // One fetch that succeeds and one that is refused: the link has to go in both cases.
    for (const std::string& feed :
         {address(server.port(), "feed.txt"), address(closed_port(), "data.txt")}) {
        SCOPED_TRACE(feed);
        // create_symlink fails on a name that exists, and the first round leaves a regular file
        // here. Removing a name that is absent is no error.
        std::filesystem::remove("data.txt");
        std::filesystem::create_symlink(folder.path() / "outside.txt", "data.txt");
        login_announces_update(feed);
        EXPECT_EQ(folder.read("outside.txt"), "not the game's");
        // symlink_status looks at the name itself; status would follow a link and report
        // outside.txt as the regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("data.txt")));
    }
}

TEST_F(Feed, CtrlCEndsTheFetchAtOnce) {
    FeedServer server;
    ASSERT_NE(server.port(), 0) << "the feed server did not start";
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    // Ctrl-C is byte 3. It is in the pipe before the fetch starts, so the watched descriptor is
    // readable from the beginning.
    ASSERT_EQ(::write(keys[1], "\x03", 1), 1);
    // The callback takes the byte out of the pipe and reports an interrupt only for Ctrl-C.
    const posix::InputWatch watch{keys[0], [&keys] {
                                      char key = 0;
                                      const bool got = ::read(keys[0], &key, 1) == 1;
                                      return got && key == '\x03' ? posix::InputSeen::interrupt
                                                                  : posix::InputSeen::nothing;
                                  }};
    const auto began = std::chrono::steady_clock::now();
    // Stays -1 if no GameEnd is thrown.
    int status = -1;
    try {
        posix::fetch_with_curl(address(server.port(), "stall"), "data.txt", Millis(5000), watch);
    } catch (const GameEnd& end) {
        status = end.status;
    }
    // 128 + 2, the shell's convention for a program ended by SIGINT.
    EXPECT_EQ(status, 130);
    // Well below the 5 second limit of the fetch, so the time limit cannot be what ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    ::close(keys[0]);
    ::close(keys[1]);
}

TEST(FeedFile, OnlyTheStartOfAHugeFileIsReadForItsFirstLine) {
    test::FreshFolder folder;
    const struct {
        // With nothing at the start the file is all zero bytes and has no line end, so the line is
        // cut at most_line_bytes.
        std::string start;
        std::string line;
    } cases[] = {{"", std::string(most_line_bytes, '\0')}, {"3\r\n", "3"}};
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, so its bytes are in the file before it is
            // resized.
            std::ofstream huge("data.txt", std::ios::binary | std::ios::trunc);
            huge << c.start;
        }
        std::filesystem::resize_file("data.txt", 64 << 20);  // 64 MiB, mostly a hole
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        EXPECT_EQ(first_line_of("data.txt"), c.line);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // Linux counts ru_maxrss in KiB, so the bound is 8192 KiB or 8 MiB, far less than the 64
        // MiB a read of the whole file would take.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 8 << 10) << "KiB more at the peak";
    }
}

// A plain TEST without the Feed fixture, so it also runs where curl or python3 is not installed.
TEST(FeedWithoutCurl, FetchFailsAndEmptiesTheFile) {
    test::FreshFolder folder;
    folder.write("data.txt", "3\n");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", folder.path().c_str(), 1);  // a folder without curl
    const bool fetched = posix::fetch_with_curl("http://127.0.0.1:1/", "data.txt", Millis(300));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(fetched);
    EXPECT_EQ(folder.read("data.txt"), "");
}

}  // namespace
}  // namespace kf
