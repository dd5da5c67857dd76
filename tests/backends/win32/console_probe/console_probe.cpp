// A small program on the Windows console terminal for the tests that drive a
// console from outside: it writes, waits for a key, clears, reads a typed
// line and shows it, hides the cursor in a colour and waits again. Given
// "--interrupt", it sends itself Ctrl+C at that last wait instead.
#include <string_view>

#include "backends/win32/win32_terminal.h"

int main(int argc, char** argv) {
    const bool interrupt = argc == 2 && std::string_view(argv[1]) == "--interrupt";
    kf::win32::Win32Terminal term(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
    term.write("written before the clear\n");
    term.wait_key();
    term.clear();
    term.write("typed: ");
    const std::optional<std::string> line = term.read_line();
    term.write("[" + line.value_or("end of input") + "]\n");
    term.show_cursor(false);
    term.set_attribute(0xC);
    term.write("waiting\n");
    term.sleep_until(term.now());
    if (interrupt) GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    term.wait_key();
    return 0;
}
