// Where QVDLGEFX14N.DLL finds the effects library QVEFX14N.DLL: next to
// itself first, then in the application's directory, never in the current
// directory. Each case lays out an installation in a scratch directory and
// runs a copy of this program from there, as an application would run.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "qvdlgefx14n.h"

namespace {

// Tests the search order for the effects library by running a copy of this program as a separate
// process. Installation builds app, lib and cwd directories with the dialog library and its
// toolkit in lib, and each test then adds a real or fake effects library where it wants one. Run
// starts the child in cwd; the child opens the gradient dialog, a timer cancels it, and the status
// travels back as the exit code. A Cancel status therefore means that a usable effects library was
// found.
const char* const kToolkit[] = {"QVKRN14N.DLL", "QVDIS14N.DLL", "QVDLGKRN14N.DLL", "QVDLGFILE14N.DLL"};

std::string ThisProgram() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// "C:\bin\test.exe" gives "C:\bin"; a path without a separator comes back whole.
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

// ---- The child: opens the gradient dialog and closes it with Cancel --------

BOOL CALLBACK TakeDialog(HWND window, LPARAM out) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    // "#32770" is the window class that Windows gives its standard dialogs.
    if (IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK CancelOpenDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&dialog));
    // When no dialog is visible yet nothing is posted, and the timer's next tick tries again.
    if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Exit code: the status of Q_DlgGetGradient, offset so that it is positive;
// 1 when the installation could not be loaded.
int RunChild(const std::string& libraryDir) {
    // With this flag and a full path, Windows looks for the library's own dependencies beside it
    // in lib, not beside the program in app, where they are absent.
    HMODULE dialogs = LoadLibraryExA((libraryDir + "\\QVDLGEFX14N.DLL").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Succeeds only if loading the dialog library has already brought the kernel in.
    HMODULE kernel = GetModuleHandleA("QVDLGKRN14N.DLL");
    if (!dialogs || !kernel) return 1;
    auto init = reinterpret_cast<int32_t(__stdcall*)()>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Q_DlgInit")));
    auto gradient = reinterpret_cast<PFN_Q_DLGGETGRADIENT>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, "Q_DlgGetGradient")));
    if (!init || !gradient) return 1;
    init();
    GRADIENTPARAMS params = {};
    params.structSize = sizeof params;
    params.gradientStyle = 1000;
    params.steps = 16;
    params.flags = GRF_ALLCATEGORIES | GRF_SHOWSTEPS;
    // A timer without a window is served by the thread's message loop, here the dialog's own, so
    // it must be set before the blocking call.
    SetTimer(nullptr, 0, 200, CancelOpenDialog);
    const int32_t status = gradient(nullptr, &params);
    // Run takes the 1000 off again; a child that returned 1 for a failed load thus shows up as
    // -999.
    return 1000 + status;
}

// ---- The parent: lays out installations and runs the child in them --------

class Installation {
public:
    explicit Installation(const std::string& name) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id and the test's name keep installations of parallel or successive runs
        // apart.
        root = std::string(temp) + "qvloader-" + std::to_string(GetCurrentProcessId()) + "-" + name;
        app = root + "\\app";
        lib = root + "\\lib";
        cwd = root + "\\cwd";
        for (const std::string& dir : {root, app, lib, cwd}) CreateDirectoryA(dir.c_str(), nullptr);
        const std::string bin = DirectoryOf(ThisProgram());
        Copy(bin + "\\QVDLGEFX14N.DLL", lib + "\\QVDLGEFX14N.DLL");
        for (const char* dll : kToolkit) Copy(bin + "\\" + dll, lib + "\\" + dll);
        Copy(ThisProgram(), app + "\\loader_child.exe");
        realEffects = bin + "\\QVEFX14N.DLL";
        // A library of the right name that lacks the dialogs' entry points.
        fakeEffects = bin + "\\QVDLGKRN14N.DLL";
    }
    ~Installation() {
        for (const std::string& dir : {app, lib, cwd}) RemoveAll(dir);
        RemoveDirectoryA(root.c_str());
    }

    // ASSERT_TRUE returns from this function only: a failed copy is recorded, but the caller goes
    // on.
    void Copy(const std::string& from, const std::string& to) { ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << to; }

    // Runs the child from cwd and returns the dialog's status.
    int32_t Run() {
        // The quotes keep a temporary path with spaces in one argument, so the child still sees
        // argc == 3.
        std::string command = "\"" + app + "\\loader_child.exe\" --loader-child \"" + lib + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        // Passing cwd as the child's current directory is what puts the planted library within
        // reach of a careless search.
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(), &startup, &process))
            return -1;
        // After a minute the wait ends anyway; a child still running then reports 259, which
        // becomes -741.
        WaitForSingleObject(process.hProcess, 60000);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return int32_t(code) - 1000;
    }

    std::string root, app, lib, cwd, realEffects, fakeEffects;

private:
    static void RemoveAll(const std::string& dir) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                // Skips directories, including the "." and ".." entries; the installation puts
                // only files in these folders.
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((dir + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(dir.c_str());
    }
};

TEST(LoaderClientTest, LibraryPlantedInTheCurrentDirectoryIsNotLoaded) {
    Installation installation("planted");
    installation.Copy(installation.realEffects, installation.cwd + "\\QVEFX14N.DLL");
    EXPECT_EQ(installation.Run(), DLG_STATUS_EFFECTS_UNAVAILABLE);
}

TEST(LoaderClientTest, LibraryBesideTheDialogLibraryComesFirst) {
    Installation installation("own");
    installation.Copy(installation.realEffects, installation.lib + "\\QVEFX14N.DLL");
    // Were this copy taken first, the run would end with DLG_STATUS_EFFECTS_UNAVAILABLE, so Cancel
    // proves that lib was searched before app.
    installation.Copy(installation.fakeEffects, installation.app + "\\QVEFX14N.DLL");
    EXPECT_EQ(installation.Run(), DLG_STATUS_CANCEL);
}

TEST(LoaderClientTest, ApplicationDirectoryIsSearchedNext) {
    Installation withReal("app");
    withReal.Copy(withReal.realEffects, withReal.app + "\\QVEFX14N.DLL");
    EXPECT_EQ(withReal.Run(), DLG_STATUS_CANCEL);

    Installation withFake("appfake");
    withFake.Copy(withFake.fakeEffects, withFake.app + "\\QVEFX14N.DLL");
    EXPECT_EQ(withFake.Run(), DLG_STATUS_EFFECTS_UNAVAILABLE) << "a library without the entry point is refused";
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before Google Test starts, or the child would run the tests and start children of
    // its own.
    if (argc == 3 && std::string(argv[1]) == "--loader-child") return RunChild(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
