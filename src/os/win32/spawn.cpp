#include "os/win32/spawn.h"

#include <filesystem>
#include <utility>

#include "os/curl_options.h"
#include "os/whole_file.h"
#include "os/win32/command_line.h"
#include "os/win32/wide.h"
#include "os/win32/windows_api.h"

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

// The child inherits exactly these handles, however many inheritable ones
// the game holds.
class InheritOnly {
  public:
    explicit InheritOnly(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        ready_ =
            InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
            UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                      handles_.size() * sizeof(HANDLE), nullptr, nullptr);
    }
    ~InheritOnly() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;
    bool ready() const { return ready_; }
    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

  private:
    std::vector<HANDLE> handles_;
    std::vector<unsigned char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool ready_ = false;
};

// Runs the program with its standard output on `output` and input and
// errors on the null device; as run_to_file.
std::optional<unsigned long> run_with_output(const std::vector<std::wstring>& arguments,
                                             HANDLE output, Millis limit) {
    OwnedHandle null_in(open_inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
    OwnedHandle null_err(open_inheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING));
    if (arguments.empty() || !null_in.valid() || !null_err.valid()) return std::nullopt;
    InheritOnly inherited({null_in.get(), output, null_err.get()});
    if (!inherited.ready()) return std::nullopt;

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = null_in.get();
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = null_err.get();
    startup.lpAttributeList = inherited.list();
    PROCESS_INFORMATION process{};
    std::wstring line = command_line(arguments);  // CreateProcessW may write to it
    // The program by its path alone: no search of the game's folder or the
    // current one. The child shares the game's console (its output goes to
    // the file, its errors nowhere): a console of its own would be one more
    // process that holds the file open for a moment after the child has ended.
    if (!CreateProcessW(arguments[0].c_str(), line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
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

// curl.exe of the system folder (Windows 10 and later ship it there).
std::wstring system_curl() {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetSystemDirectoryW(folder.data(), MAX_PATH));
    return folder + L"\\curl.exe";
}

// Reads back what the program wrote to the file, at most `most` bytes and
// one more to tell a longer body.
std::string read_back(HANDLE file, std::size_t most) {
    std::string body(most + 1, '\0');
    LARGE_INTEGER start{};
    DWORD got = 0;
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ||
        !ReadFile(file, body.data(), static_cast<DWORD>(body.size()), &got, nullptr)) {
        got = 0;
    }
    body.resize(got);
    return body;
}

bool fetch_body(const std::string& address, const std::string& file, Millis limit,
                std::string& body) {
    // curl writes into a file of a new name that only this handle reaches and
    // that goes with it; what counts is read back from there.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const std::wstring temporary = widen(file) + L".tmp." + std::to_wstring(GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(GetTickCount64());
    OwnedHandle output(CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherit,
                                   CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                   nullptr));
    if (!output.valid()) return false;
    // curl gives up by itself at the time limit; the wait here has a little
    // more, and only ends curl when it hangs past its own limit.
    const std::optional<unsigned long> code = run_with_output(
        curl_arguments(system_curl(), address, limit), output.get(), limit + Millis(2000));
    body = read_back(output.get(), Terminal::most_fetched_bytes);
    if (body.size() > Terminal::most_fetched_bytes) {
        body.resize(Terminal::most_fetched_bytes);
        return false;
    }
    return code == 0UL;
}

}  // namespace

std::vector<std::wstring> curl_arguments(const std::wstring& curl, const std::string& address,
                                         Millis limit) {
    std::vector<std::wstring> arguments = {curl};
    for (const std::string& option : curl_options(limit)) arguments.push_back(widen(option));
    arguments.push_back(L"--");
    arguments.push_back(widen(address));
    return arguments;
}

std::optional<unsigned long> run_to_file(const std::vector<std::wstring>& arguments,
                                         const std::string& file, Millis limit) {
    // The file is emptied even when the program cannot run, so that what an
    // earlier run left is never taken for today's.
    OwnedHandle output(open_inheritable(widen(file), GENERIC_WRITE, CREATE_ALWAYS));
    if (!output.valid()) return std::nullopt;
    return run_with_output(arguments, output.get(), limit);
}

bool fetch_with_curl(const std::string& address, const std::string& file, Millis limit) {
    std::string body;
    const bool fetched = fetch_body(address, file, limit, body);
    return write_whole_file(std::filesystem::path(widen(file)), body) && fetched;
}

void open_with_shell(const std::string& address) {
    ShellExecuteW(nullptr, L"open", widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kf::win32
