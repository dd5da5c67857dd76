#include "console/win32/spawn.h"

#include "console/win32/command_line.h"
#include "console/win32/wide.h"
#include "console/win32/windows_api.h"

// windows_api.h comes first: shellapi.h needs its types.
#include <shellapi.h>

namespace kf::win32 {
namespace {

// The handle is closed when the owner goes, on every way out.
class OwnedHandle {
  public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (valid()) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

HANDLE open_inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD wait_limit(Millis limit) {
    const auto count = limit.count();
    if (count <= 0) return 0;
    if (count >= static_cast<long long>(INFINITE)) return INFINITE - 1;
    return static_cast<DWORD>(count);
}

}  // namespace

std::optional<unsigned long> run_to_file(const std::vector<std::wstring>& arguments,
                                         const std::string& file, Millis limit) {
    // The file is emptied even when the program cannot run, so that what an
    // earlier run left is never taken for today's.
    OwnedHandle output(open_inheritable(widen(file), GENERIC_WRITE, CREATE_ALWAYS));
    OwnedHandle null_in(open_inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
    OwnedHandle null_err(open_inheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING));
    if (!output.valid() || arguments.empty()) return std::nullopt;

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_in.get();
    startup.hStdOutput = output.get();
    startup.hStdError = null_err.get();
    PROCESS_INFORMATION process{};
    std::wstring line = command_line(arguments);  // CreateProcessW may write to it
    // The child shares the game's console (its output goes to the file, its
    // errors nowhere): a console of its own would be one more process that
    // holds the file open for a moment after the child has ended.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return std::nullopt;
    }
    OwnedHandle child(process.hProcess);
    OwnedHandle thread(process.hThread);

    if (WaitForSingleObject(child.get(), wait_limit(limit)) != WAIT_OBJECT_0) {
        TerminateProcess(child.get(), 1);
        WaitForSingleObject(child.get(), INFINITE);
        return std::nullopt;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(child.get(), &code)) return std::nullopt;
    return code;
}

bool fetch_with_curl(const std::string& address, const std::string& file, Millis limit) {
    // curl gives up by itself at the time limit; the wait here has a little
    // more, and only ends curl when it hangs past its own limit.
    const double seconds = static_cast<double>(limit.count()) / 1000.0;
    const std::optional<unsigned long> code =
        run_to_file({L"curl.exe", L"--silent", L"--fail", L"--proto", L"=http,https", L"--max-time",
                     std::to_wstring(seconds), L"--", widen(address)},
                    file, limit + Millis(2000));
    return code == 0UL;
}

void open_with_shell(const std::string& address) {
    ShellExecuteW(nullptr, L"open", widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kf::win32
