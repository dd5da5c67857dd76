// A child program for the tests that start processes: writes each argument on
// a line of its own to standard output and a line to standard error, and
// exits with the number of arguments. Given only "--hang", it never ends;
// given "--handle" and a number, it tells whether that handle is open in it.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "os/win32/windows_api.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--hang") {
        // A process is signalled when it has ended: waiting for itself never returns.
        WaitForSingleObject(GetCurrentProcess(), INFINITE);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    // Given "--handle" and a handle's number: is that handle open here?
    if (argc == 3 && std::string_view(argv[1]) == "--handle") {
        DWORD flags = 0;
        const auto handle = reinterpret_cast<HANDLE>(std::strtoull(argv[2], nullptr, 10));
        std::fputs(GetHandleInformation(handle, &flags) ? "open\n" : "closed\n", stdout);
        return 0;
    }
    std::fputs("standard error\n", stderr);
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], stdout);
        std::fputc('\n', stdout);
    }
    return argc - 1;
}
