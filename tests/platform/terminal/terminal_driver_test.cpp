// Tests of the terminal driver on a pseudo-terminal that a forked child takes as its
// controlling terminal: refusal, take-over and restore on every way out (the console's kept lines
// after it), input, resize, suspend.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <picklist/platform/system/internal/console_output.h>
#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/terminal/internal/terminal_driver.h>
#include <picklist/platform/terminal/key_codes.h>

#include "programs/fatal.h"
#include "tests/support/sanitizers.h"
#include "tests/support/vterm_screen.h"

namespace tui {
namespace {

constexpr int WaitMs = 10'000;
// The questions about the state before anything changes, then the modes, then the keyboard
// protocol and device attributes queries.
const std::string StartModes =
    "\x1b[?2004$p\x1b[?1006$p\x1b[?1002$p\x1b[?1000$p\x1b[?1036$p\x1b[?7$p\x1b[?25$p\x1b[?1049$p"
    "\x1b[?4m\x1bP$q q\x1b\\"
    "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h\x1b[?1036h"
    "\x1b[>4;2m\x1b[?u\x1b[>c\x1b[c";
// Under TERM=screen*: no DCS string, which GNU screen would show.
const std::string ScreenStartModes = [] {
    std::string Modes = StartModes;
    return Modes.erase(Modes.find("\x1bP$q q\x1b\\"), 8);
}();
// Where the terminal answered nothing: each mode at its default.
const std::string ExitModes =
    "\x1b[>4m\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036l\x1b[0 q\x1b[0m"
    "\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

void Report(int Fd, const std::string& Line) {
    WriteAll(Fd, Line + "\n");
}

// The child's body: whatever it throws ends in std::terminate, never in the test framework.
[[noreturn]] void RunChild(const std::function<void(int ReportFd)>& Body, int ReportFd) noexcept {
    Body(ReportFd);
    ::_exit(0);
}

// A store into a page that may not be written: a real SIGSEGV that no sanitizer intercepts.
void WriteToProtectedPage() {
    void* Page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(Page) = 1;
}
volatile size_t Bottomless = SIZE_MAX;

size_t Recurse(size_t Depth) {
    volatile char Frame[512];
    Frame[0] = char(Depth);
    return Depth == Bottomless ? 0 : Recurse(Depth + 1) + size_t(Frame[0]);
}

// The driver of the child, also seen from here so that a leak checker at exit() or on a
// signal, which ends the child with the driver alive, finds it reachable.
TTerminalDriver* volatile ChildDriver = nullptr;

std::unique_ptr<TTerminalDriver> OpenOrReport(int ReportFd) {
    std::string Error;
    std::unique_ptr<TTerminalDriver> Driver = TTerminalDriver::Open(Error);
    ChildDriver = Driver.get();
    Report(ReportFd, Driver ? "ready" : "refused " + Error);
    return Driver;
}

// Reports each record until the key q; the records a test expects, one line each.
void EchoInput(TTerminalDriver& Driver, int ReportFd) {
    char Line[64];
    for (;;) {
        TInputRecord Record;
        if (!Driver.Poll(Record, 1000)) continue;
        switch (Record.What) {
            case TInputRecord::Kind::Key:
                if (Record.Key.KeyCode == 0x1071) return;
                std::snprintf(Line, sizeof(Line), "key %04x %02x", Record.Key.KeyCode,
                              Record.Key.Shift);
                break;
            case TInputRecord::Kind::Resize:
                std::snprintf(Line, sizeof(Line), "resize %d %d", Driver.Columns(), Driver.Rows());
                break;
            case TInputRecord::Kind::Redraw:
                std::snprintf(Line, sizeof(Line), "redraw");
                break;
            default:
                std::snprintf(Line, sizeof(Line), "other");
                break;
        }
        Report(ReportFd, Line);
    }
}

// A child body: opens the driver and echoes its input until q.
void OpenAndEcho(int ReportFd) {
    if (auto Driver = OpenOrReport(ReportFd)) EchoInput(*Driver, ReportFd);
}

// A child process on its own pseudo-terminal. The parent plays the terminal on the master
// side and reads the child's reports from a pipe.
class TPtyChild {
public:
    struct TSetup {
        const char* Term = "xterm-256color";  // null: TERM unset
        const char* ColourTerm = nullptr;     // COLORTERM; null: unset
        bool Controlling = true;              // false: the child has no controlling terminal
        unsigned short Cols = 80;
        unsigned short Rows = 25;
    };

    TPtyChild(const std::function<void(int ReportFd)>& Body, TSetup Setup) {
        Master.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!Master.Valid() || ::grantpt(Master.Get()) != 0 || ::unlockpt(Master.Get()) != 0)
            std::abort();
        winsize Size{Setup.Rows, Setup.Cols, 0, 0};
        ::ioctl(Master.Get(), TIOCSWINSZ, &Size);
        std::string SlaveName = ::ptsname(Master.Get());
        int Slave = ::open(SlaveName.c_str(), O_RDWR | O_NOCTTY);  // keeps the pty up
        ::tcgetattr(Slave, &Initial);
        int Pipe[2];
        if (::pipe2(Pipe, O_CLOEXEC) != 0) std::abort();
        Reports.Reset(Pipe[0]);
        std::fflush(nullptr);  // a child that exits normally must not repeat buffered output
        Pid = ::fork();
        if (Pid == 0) {
            const rlimit NoCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &NoCore);  // the crash cases leave no core files
            ::close(Pipe[0]);
            ::setsid();
            if (Setup.Controlling) ::ioctl(Slave, TIOCSCTTY, 0);
            ::dup2(Slave, STDERR_FILENO);  // a fatal line lands on the terminal
            if (Setup.Term != nullptr)
                ::setenv("TERM", Setup.Term, 1);
            else
                ::unsetenv("TERM");
            if (Setup.ColourTerm != nullptr)
                ::setenv("COLORTERM", Setup.ColourTerm, 1);
            else
                ::unsetenv("COLORTERM");
            RunChild(Body, Pipe[1]);
        }
        ::close(Pipe[1]);
        ::close(Slave);
    }

    ~TPtyChild() {
        if (Pid > 0 && !Reaped) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }

    // The next line the child reported, without its line end; empty after a timeout.
    std::string NextReport() {
        std::string Line;
        char Ch;
        while (Readable(Reports.Get()) && ::read(Reports.Get(), &Ch, 1) == 1) {
            if (Ch == '\n') return Line;
            Line += Ch;
        }
        return Line;
    }

    // Reads what the child sent to the terminal until Text appears after the last match.
    bool SawOnScreen(const std::string& Text) {
        for (;;) {
            size_t Found = Screen.find(Text, Seen);
            if (Found != std::string::npos) {
                Seen = Found + Text.size();
                return true;
            }
            if (!Readable(Master.Get())) return false;
            char Bytes[4096];
            ssize_t Count = ::read(Master.Get(), Bytes, sizeof(Bytes));
            if (Count <= 0) return false;
            Screen.append(Bytes, size_t(Count));
        }
    }

    // What reached the terminal since the last match, reading what is there now.
    std::string ScreenSinceLastMatch() {
        char Bytes[4096];
        while (Readable(Master.Get(), 100)) {
            ssize_t Count = ::read(Master.Get(), Bytes, sizeof(Bytes));
            if (Count <= 0) break;
            Screen.append(Bytes, size_t(Count));
        }
        return Screen.substr(Seen);
    }

    void Type(const std::string& Bytes) { WriteAll(Master.Get(), Bytes); }

    // Plays the terminal V: what the child sends goes into it, and its answers back, until
    // the child reports a line, which is returned (empty after the timeout).
    std::string RelayUntilReport(test::TVterm& V) {
        for (int Waited = 0; Waited < WaitMs; Waited += 10) {
            if (Relay(V, 10)) continue;
            if (Readable(Reports.Get(), 0)) return NextReport();
        }
        return {};
    }

    // Relays until the child has sent nothing for a while.
    void RelayRest(test::TVterm& V) {
        while (Relay(V, 100)) {
        }
    }

    // What the child sent since the last match or call, waiting for the first bytes.
    std::string ReadSent() {
        char Bytes[4096];
        for (int Wait = WaitMs; Readable(Master.Get(), Wait); Wait = 100) {
            const ssize_t Count = ::read(Master.Get(), Bytes, sizeof(Bytes));
            if (Count <= 0) break;
            Screen.append(Bytes, size_t(Count));
        }
        std::string Sent = Screen.substr(Seen);
        Seen = Screen.size();
        return Sent;
    }

    termios Modes() const {
        termios Now{};
        ::tcgetattr(Master.Get(), &Now);
        return Now;
    }
    bool ModesAsAtStart() const {
        termios Now = Modes();
        return Now.c_iflag == Initial.c_iflag && Now.c_oflag == Initial.c_oflag &&
               Now.c_lflag == Initial.c_lflag && Now.c_cflag == Initial.c_cflag;
    }
    bool ModesRaw() const {
        termios Now = Modes();
        return (Now.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (Now.c_oflag & OPOST) == 0;
    }

    void Resize(unsigned short Cols, unsigned short Rows) {
        winsize Size{Rows, Cols, 0, 0};
        ::ioctl(Master.Get(), TIOCSWINSZ, &Size);
    }

    void Signal(int Number) { ::kill(Pid, Number); }

    // The status from waitpid (with WUNTRACED: a stop counts), or -1 after the timeout.
    int Wait(int Options = 0) {
        for (int Waited = 0; Waited < WaitMs; Waited += 5) {
            int Status = 0;
            if (::waitpid(Pid, &Status, WNOHANG | Options) == Pid) {
                Reaped = !WIFSTOPPED(Status);
                return Status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    // Relays what the child sent within TimeoutMs; false when it sent nothing.
    bool Relay(test::TVterm& V, int TimeoutMs) {
        char Bytes[4096];
        if (!Readable(Master.Get(), TimeoutMs)) return false;
        const ssize_t Count = ::read(Master.Get(), Bytes, sizeof(Bytes));
        if (Count <= 0) return false;
        V.Write(std::string_view(Bytes, size_t(Count)));
        Type(V.TakeAnswers());
        return true;
    }

    static bool Readable(int Fd, int TimeoutMs = WaitMs) {
        pollfd Watched{Fd, POLLIN, 0};
        return ::poll(&Watched, 1, TimeoutMs) == 1;
    }

    pid_t Pid = -1;
    bool Reaped = false;
    TFileDescriptor Master;
    TFileDescriptor Reports;
    termios Initial{};
    std::string Screen;
    size_t Seen = 0;
};

// Whether the address sanitizer's own handler of Signal is in place (it is installed before
// main, so the driver hands the signal on to it).
bool HandedToSanitizer([[maybe_unused]] int Signal) {
#if defined(TUI_ADDRESS_SANITIZER)
    return Signal == SIGSEGV || Signal == SIGBUS || Signal == SIGFPE;
#else
    return false;
#endif
}

bool ExitedWith(int Status, int Code) {
    return WIFEXITED(Status) && WEXITSTATUS(Status) == Code;
}
bool KilledBy(int Status, int Signal) {
    return WIFSIGNALED(Status) && WTERMSIG(Status) == Signal;
}

TEST(TerminalDriverTest, RefusesAnUnusableTerminalWithoutTouchingIt) {
    struct {
        const char* Name;
        TPtyChild::TSetup Setup;
        const char* Error;
    } const Cases[] = {
        {"no controlling terminal", {.Controlling = false}, "refused cannot open the terminal"},
        {"TERM unset", {.Term = nullptr}, "refused TERM is not set"},
        {"TERM empty", {.Term = ""}, "refused TERM is not set"},
        {"dumb terminal", {.Term = "dumb"}, "refused the terminal type \"dumb\""},
        {"size unknown", {.Cols = 0, .Rows = 0}, "refused the terminal's size is unknown"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TPtyChild Child([](int ReportFd) { OpenOrReport(ReportFd); }, Case.Setup);
        EXPECT_EQ(Child.NextReport().rfind(Case.Error, 0), 0u);
        EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
        EXPECT_EQ(Child.ScreenSinceLastMatch(), "");
        EXPECT_TRUE(Child.ModesAsAtStart());
    }
}

TEST(TerminalDriverTest, TakesOverAndRestoresOnShutdown) {
    TPtyChild Child(
        [](int ReportFd) {
            std::unique_ptr<TTerminalDriver> Driver = OpenOrReport(ReportFd);
            std::string Error;
            Report(ReportFd, TTerminalDriver::Open(Error) ? "second" : "refused " + Error);
            TInputRecord Record;
            while (!Driver->Poll(Record, 1000)) {
            }
            Driver->Shutdown();
            Driver->Shutdown();
            Driver.reset();
            Report(ReportFd, "closed");
        },
        {});
    ASSERT_EQ(Child.NextReport(), "ready");
    EXPECT_EQ(Child.NextReport(), "refused the terminal is already in use");
    ASSERT_TRUE(Child.SawOnScreen(StartModes));
    EXPECT_TRUE(Child.ModesRaw());
    Child.Type("q");
    EXPECT_EQ(Child.NextReport(), "closed");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
    EXPECT_EQ(Child.ScreenSinceLastMatch(), ExitModes);  // once: no second restore
    EXPECT_TRUE(Child.ModesAsAtStart());
}

void ShowOnKeyF(int ReportFd);

// Just enough of a terminal to follow its modes, cursor style, modifyOtherKeys level and cursor
// row through a run, and to answer questions the way a real one of its kind does: xterm answers
// mode reports (DECRQM), the cursor style (DECRQSS) and the modifyOtherKeys level and saves and
// restores modes (XTSAVE, XTRESTORE); VTE answers mode reports only; st answers none and takes
// CSI ? Pm r for a scroll region, which homes the cursor.
class TModelTerminal {
public:
    struct TKind {
        const char* Name;
        bool ModeReports = false;
        bool StyleReport = false;
        bool OtherKeysReport = false;
        bool SavesModes = false;
        bool RestoreHomesCursor = false;
        std::vector<int> Known;  // the private modes it has
        bool Knows(int Mode) const {
            return std::find(Known.begin(), Known.end(), Mode) != Known.end();
        }
    };
    struct TState {
        std::map<int, bool> Modes;
        int CursorStyle = 0;
        int OtherKeys = 0;
        int Row = 0;
        friend bool operator==(const TState&, const TState&) = default;
    };

    TModelTerminal(TKind AKind, TState Before) : Kind(std::move(AKind)), State(std::move(Before)) {}

    // Takes what the program sent; returns the answers.
    std::string Take(std::string_view Bytes) {
        Pending += Bytes;
        std::string Answers;
        for (;;) {
            const size_t Esc = Pending.find('\x1b');
            for (char C : std::string_view(Pending).substr(0, Esc)) {
                if (C == '\n') ++State.Row;
            }
            if (Esc == std::string::npos) {
                Pending.clear();
                return Answers;
            }
            const size_t Used = Sequence(std::string_view(Pending).substr(Esc), Answers);
            if (Used == 0) {
                Pending.erase(0, Esc);
                return Answers;
            }
            Pending.erase(0, Esc + Used);
        }
    }

    TKind Kind;
    TState State;
    bool AskedForAttributes = false;

private:
    // One sequence at the start of In; 0 when it is not complete yet.
    size_t Sequence(std::string_view In, std::string& Answers) {
        if (In.size() < 2) return 0;
        if (In[1] == 'P') {  // DCS ... ST
            const size_t End = In.find("\x1b\\");
            if (End == std::string_view::npos) return 0;
            if (In.substr(2, End - 2) == "$q q" && Kind.StyleReport) {
                Answers += "\x1bP1$r" + std::to_string(State.CursorStyle) + " q\x1b\\";
            }
            return End + 2;
        }
        if (In[1] != '[') return 2;
        size_t I = 2;
        const char Prefix = I < In.size() && In[I] >= '<' && In[I] <= '?' ? In[I++] : 0;
        std::vector<int> Params{-1};
        for (; I < In.size() && ((In[I] >= '0' && In[I] <= '9') || In[I] == ';'); ++I) {
            if (In[I] == ';') {
                Params.push_back(-1);
            } else {
                Params.back() = std::max(Params.back(), 0) * 10 + (In[I] - '0');
            }
        }
        std::string Intermediates;
        for (; I < In.size() && In[I] >= 0x20 && In[I] <= 0x2F; ++I) Intermediates += In[I];
        if (I >= In.size()) return 0;
        Csi(Prefix, Params, Intermediates, In[I], Answers);
        return I + 1;
    }

    void Csi(char Prefix, const std::vector<int>& P, const std::string& Mid, char Final,
             std::string& Answers) {
        const int First = P[0];
        if (Prefix == '?' && Mid.empty() && (Final == 'h' || Final == 'l')) {
            for (int Mode : P) SetMode(Mode, Final == 'h');
        } else if (Prefix == '?' && Mid == "$" && Final == 'p') {
            if (!Kind.ModeReports) return;
            const int Reported = !Kind.Knows(First) ? 0 : State.Modes[First] ? 1 : 2;
            Answers += "\x1b[?" + std::to_string(First) + ";" + std::to_string(Reported) + "$y";
        } else if (Prefix == '?' && Final == 's') {
            for (int Mode : P) {
                if (Kind.SavesModes) Saved[Mode] = State.Modes[Mode];
            }
        } else if (Prefix == '?' && Final == 'r') {
            for (int Mode : P) {
                if (Kind.SavesModes && Saved.count(Mode)) State.Modes[Mode] = Saved[Mode];
            }
            if (Kind.RestoreHomesCursor) State.Row = 0;
        } else if (Prefix == '?' && Final == 'm' && First == 4) {
            if (Kind.OtherKeysReport) Answers += "\x1b[>4;" + std::to_string(State.OtherKeys) + "m";
        } else if (Prefix == '>' && Final == 'm' && First == 4) {
            State.OtherKeys = P.size() > 1 && P[1] >= 0 ? P[1] : 0;
        } else if (Prefix == 0 && Mid == " " && Final == 'q') {
            State.CursorStyle = std::max(First, 0);
        } else if (Prefix == 0 && Final == 'c') {
            AskedForAttributes = true;
            Answers += "\x1b[?62;22c";
        } else if (Prefix == 0 && Final == 'H') {
            State.Row = std::max(First, 1) - 1;
        } else if (Prefix == 0 && (Final == 'A' || Final == 'B')) {
            State.Row += (Final == 'B' ? 1 : -1) * std::max(First, 1);
        }
    }

    void SetMode(int Mode, bool On) {
        if (!Kind.Knows(Mode)) return;
        if (Mode == 1049 && On != State.Modes[Mode]) {
            if (On) SavedRow = State.Row;
            if (!On) State.Row = SavedRow;
        }
        State.Modes[Mode] = On;
    }

    std::string Pending;
    std::map<int, bool> Saved;
    int SavedRow = 0;
};

// Each model runs the driver from a state of its own and has it back after the exit: every
// mode, the cursor style, the modifyOtherKeys level and the cursor row.
// GCC 12 at -O3 takes the vectors in the table's kinds for uninitialized once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(TerminalDriverTest, TheExitPutsBackWhatTheTerminalHadBefore) {
    const std::vector<int> AllModes{1049, 25, 7, 1000, 1002, 1006, 2004, 1036};
    using TState = TModelTerminal::TState;
    // Every mode of the list, those in On set.
    const auto With = [&AllModes](std::vector<int> On, int Style, int OtherKeys) {
        TState State{{}, Style, OtherKeys, 10};
        for (int Mode : AllModes) {
            State.Modes[Mode] = std::find(On.begin(), On.end(), Mode) != On.end();
        }
        return State;
    };
    // As a user may have them: Alt sends ESC, a steady block, modifyOtherKeys 1, SGR mouse.
    const TState Custom = With({1036, 7, 25, 1006}, 2, 1);
    const TState Defaults = With({7, 25}, 0, 0);
    const struct {
        TModelTerminal::TKind Kind;
        TState Before;
    } Cases[] = {
        {{"xterm", true, true, true, true, false, AllModes}, Custom},
        {{"VTE", true, false, false, false, false, AllModes}, With({1036, 7, 25}, 0, 0)},
        {{"st", false, false, false, false, true, {1049, 25, 7, 1000, 1002, 1006, 2004}}, Defaults},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Kind.Name);
        TModelTerminal Terminal(Case.Kind, Case.Before);
        TPtyChild Child(ShowOnKeyF, {});
        ASSERT_EQ(Child.NextReport(), "ready");
        while (!Terminal.AskedForAttributes) {
            const std::string Sent = Child.ReadSent();
            ASSERT_FALSE(Sent.empty()) << "no device attributes query";
            Child.Type(Terminal.Take(Sent));
        }
        EXPECT_FALSE(Terminal.State == Case.Before) << "the start changes the state";
        Child.Type("f");
        ASSERT_EQ(Child.NextReport(), "shown");
        Child.Type("q");
        EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
        Terminal.Take(Child.ReadSent());
        EXPECT_EQ(Terminal.State.Modes, Case.Before.Modes);
        EXPECT_EQ(Terminal.State.CursorStyle, Case.Before.CursorStyle);
        EXPECT_EQ(Terminal.State.OtherKeys, Case.Before.OtherKeys);
        EXPECT_EQ(Terminal.State.Row, Case.Before.Row);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Every way out: the child dies or exits with the given status. Standard output is the terminal
// too, so the console keeps its two lines until the terminal has been restored.
TEST(TerminalDriverTest, RestoresThenWritesTheKeptLinesOnceOnEveryWayOut) {
    struct TCase {
        std::string Name;
        std::function<void(TPtyChild&)> Trigger;  // after the child reported "kept"
        std::function<bool(int Status)> Ended;
        std::string Message = "";  // the fatal line, after the restore and the lines
        int Crash = 0;             // the crash or termination signal that ends it, if one does
    };
    // Under the address sanitizer, whose handlers of these signals were there before the
    // driver's, the driver hands them on to it: it reports after the restore and exits with 1.
    auto Crashed = [](int Signal) {
        return [Signal](int S) {
            return HandedToSanitizer(Signal) ? ExitedWith(S, 1) : KilledBy(S, Signal);
        };
    };
    std::vector<TCase> Cases = {
        {"a crash", [](TPtyChild& C) { C.Type("c"); }, Crashed(SIGSEGV), "", SIGSEGV},
        {"a stack overflow", [](TPtyChild& C) { C.Type("s"); }, Crashed(SIGSEGV), "", SIGSEGV},
        {"a fatal error", [](TPtyChild& C) { C.Type("f"); }, [](int S) { return ExitedWith(S, 2); },
         "broken"},
        {"exit", [](TPtyChild& C) { C.Type("e"); }, [](int S) { return ExitedWith(S, 0); }},
        // It unwinds to the child's noexcept frame, through the driver's destructor.
        {"an uncaught exception", [](TPtyChild& C) { C.Type("x"); },
         [](int S) { return ExitedWith(S, 2); }, "uncaught exception: thrown"},
        {"shutdown, then the kept lines", [](TPtyChild& C) { C.Type("q"); },
         [](int S) { return ExitedWith(S, 0); }},
    };
    for (int Signal :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGPIPE}) {
        Cases.push_back({std::string("kill with ") + ::sigabbrev_np(Signal),
                         [Signal](TPtyChild& C) { C.Signal(Signal); }, Crashed(Signal), "",
                         Signal});
    }
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (HandedToSanitizer(Case.Crash) && Case.Name == "a stack overflow") {
            // The sanitizer's report of some thousand frames takes longer than the wait.
            std::printf("skipped under the address sanitizer: %s\n", Case.Name.c_str());
            continue;
        }
        TPtyChild Child(
            [](int ReportFd) {
                InstallFatalHandlers();
                SetAfterRestoreHook(FinishConsole);
                ::dup2(STDERR_FILENO, STDOUT_FILENO);
                std::unique_ptr<TTerminalDriver> Driver = OpenOrReport(ReportFd);
                Console().WriteLine("first \x01");
                Console().WriteLine("second");
                Report(ReportFd, "kept");
                for (;;) {
                    TInputRecord Record;
                    if (!Driver->Poll(Record, 1000) || Record.What != TInputRecord::Kind::Key)
                        continue;
                    switch (Record.Key.KeyCode & 0xFF) {
                        case 'c':
                            WriteToProtectedPage();
                            break;
                        case 's':
                            Recurse(0);
                            break;
                        case 'f':
                            FatalError("broken");
                        case 'e':
                            // The exit handler is left to restore.
                            static_cast<void>(Driver.release());
                            std::exit(0);
                        case 'x':
                            throw std::runtime_error("thrown");
                        case 'q':
                            Driver->Shutdown();
                            Console().WriteKept();
                            return;
                    }
                }
            },
            {});
        ASSERT_EQ(Child.NextReport(), "ready");
        ASSERT_EQ(Child.NextReport(), "kept");
        ASSERT_TRUE(Child.SawOnScreen(StartModes));
        Case.Trigger(Child);
        EXPECT_TRUE(Case.Ended(Child.Wait()));
        std::string Message = Case.Message.empty()
                                  ? ""
                                  : program_invocation_short_name + (": " + Case.Message) + "\r\n";
        const std::string Lines = "first ☺\r\nsecond\r\n";
        const std::string After = Child.ScreenSinceLastMatch();
        if (HandedToSanitizer(Case.Crash)) {  // its report after the restore and the lines
            EXPECT_EQ(After.rfind(ExitModes + Lines + "AddressSanitizer", 0), 0u) << After;
        } else {
            EXPECT_EQ(After, ExitModes + Lines + Message);
        }
        EXPECT_TRUE(Child.ModesAsAtStart());
    }
}

// Standard output is a pipe: each line goes out at once and never again.
TEST(TerminalDriverTest, StreamedLinesAreNotWrittenAgainOnASignal) {
    TPtyChild Child(
        [](int ReportFd) {
            SetAfterRestoreHook(FinishConsole);
            ::dup2(ReportFd, STDOUT_FILENO);
            std::unique_ptr<TTerminalDriver> Driver = OpenOrReport(ReportFd);
            Console().WriteLine("first");
            Console().WriteLine("second");
            for (;;) ::pause();
        },
        {});
    ASSERT_EQ(Child.NextReport(), "ready");
    EXPECT_EQ(Child.NextReport(), "first");
    EXPECT_EQ(Child.NextReport(), "second");
    ASSERT_TRUE(Child.SawOnScreen(StartModes));
    Child.Signal(SIGTERM);
    EXPECT_TRUE(KilledBy(Child.Wait(), SIGTERM));
    EXPECT_EQ(Child.ScreenSinceLastMatch(), ExitModes);
    EXPECT_EQ(Child.NextReport(), "");  // the end of the pipe, no line again
}

// Where the program's own signal handlers in a child report to.
int HandlerReportFd = -1;
std::atomic<uint64_t> HandledSignals{0};  // bit N: signal N came

bool Handled(int Signal) {
    return (HandledSignals & (uint64_t(1) << Signal)) != 0;
}

// A program's handler: reports whether the terminal (standard error) was restored by then.
void ProgramHandler(int Signal, siginfo_t* Info, void*) {
    termios Now{};
    ::tcgetattr(STDERR_FILENO, &Now);
    char Line[64];
    const int Length = std::snprintf(Line, sizeof(Line), "handler %s %s\n", ::sigabbrev_np(Signal),
                                     (Now.c_lflag & ICANON) != 0 ? "restored" : "raw");
    WriteAll(HandlerReportFd, {Line, size_t(Length)});
    HandledSignals |= uint64_t(1) << Info->si_signo;
}

// The same as a plain handler, without SA_SIGINFO.
void PlainProgramHandler(int Signal) {
    siginfo_t Info{};
    Info.si_signo = Signal;
    ProgramHandler(Signal, &Info, nullptr);
}

void InstallProgramHandler(int Signal, bool Plain = false) {
    struct sigaction Action {};
    if (Plain) {
        Action.sa_handler = PlainProgramHandler;
    } else {
        Action.sa_sigaction = ProgramHandler;
        Action.sa_flags = SA_SIGINFO;
    }
    ::sigaction(Signal, &Action, nullptr);
}

// The handlers that were there before the driver get the signals after it, and a program that
// goes on after a termination signal sees nothing more drawn.
TEST(TerminalDriverTest, HandsSignalsOnToTheProgramsHandlersAfterTheRestore) {
    // Handlers with SA_SIGINFO, and a plain one.
    for (const auto& [Signal, Plain] :
         {std::pair{SIGTERM, false}, std::pair{SIGINT, true}, std::pair{SIGHUP, false}}) {
        SCOPED_TRACE(testing::Message() << ::sigabbrev_np(Signal) << (Plain ? ", plain" : ""));
        TPtyChild Child(
            [Signal = Signal, Plain = Plain](int ReportFd) {
                HandlerReportFd = ReportFd;
                InstallProgramHandler(Signal, Plain);
                InstallProgramHandler(SIGWINCH, Plain);
                std::unique_ptr<TTerminalDriver> Driver = OpenOrReport(ReportFd);
                TInputRecord Record;
                while (!Handled(Signal)) Driver->Poll(Record, 100);
                Driver->Flush(std::vector<TScreenCell>(80 * 25), 0, 0, true, false);
                Report(ReportFd, "went on");
            },
            {});
        ASSERT_EQ(Child.NextReport(), "ready");
        ASSERT_TRUE(Child.SawOnScreen(StartModes));
        Child.Resize(100, 30);
        EXPECT_EQ(Child.NextReport(), "handler WINCH raw");
        Child.Signal(Signal);
        EXPECT_EQ(Child.NextReport(),
                  std::string("handler ") + ::sigabbrev_np(Signal) + " restored");
        EXPECT_EQ(Child.NextReport(), "went on");
        EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
        EXPECT_EQ(Child.ScreenSinceLastMatch(), ExitModes);  // once, and no frame after it
        EXPECT_TRUE(Child.ModesAsAtStart());
    }
}

// Without the program's fatal handlers: the standard terminate handler writes its message on
// the restored screen and aborts; the abort restores nothing a second time.
TEST(TerminalDriverTest, AnUncaughtExceptionInAnyThreadRestoresOnceBeforeItsMessage) {
    TPtyChild Child(
        [](int ReportFd) {
            std::unique_ptr<TTerminalDriver> Driver = OpenOrReport(ReportFd);
            TInputRecord Record;
            while (!Driver->Poll(Record, 1000)) {
            }
            std::thread([] { throw std::runtime_error("thrown by a worker"); }).join();
        },
        {});
    ASSERT_EQ(Child.NextReport(), "ready");
    ASSERT_TRUE(Child.SawOnScreen(StartModes));
    Child.Type("x");
    EXPECT_TRUE(KilledBy(Child.Wait(), SIGABRT));
    const std::string After = Child.ScreenSinceLastMatch();
    EXPECT_EQ(After.rfind(ExitModes, 0), 0u) << After;
    EXPECT_NE(After.find("thrown by a worker", ExitModes.size()), std::string::npos) << After;
    EXPECT_EQ(After.find(ExitModes, 1), std::string::npos) << "restored twice";
    EXPECT_TRUE(Child.ModesAsAtStart());
}

// A program that asks for no handlers keeps every disposition it had; a resize is still found.
TEST(TerminalDriverTest, WithoutHandlersLeavesTheDispositionsAndStillSeesAResize) {
    TPtyChild Child(
        [](int ReportFd) {
            const int Signals[] = {SIGINT, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH, SIGSEGV};
            struct sigaction Before[std::size(Signals)] = {};
            for (size_t I = 0; I < std::size(Signals); ++I)
                ::sigaction(Signals[I], nullptr, &Before[I]);
            const std::terminate_handler Terminate = std::get_terminate();
            std::string Error;
            std::unique_ptr<TTerminalDriver> Driver =
                TTerminalDriver::Open(Error, {.Handlers = false});
            ChildDriver = Driver.get();
            bool Untouched = std::get_terminate() == Terminate;
            for (size_t I = 0; I < std::size(Signals); ++I) {
                struct sigaction Current {};
                ::sigaction(Signals[I], nullptr, &Current);
                Untouched = Untouched && Current.sa_handler == Before[I].sa_handler;
            }
            Report(ReportFd, Untouched ? "untouched" : "changed");
            EchoInput(*Driver, ReportFd);
        },
        {});
    ASSERT_EQ(Child.NextReport(), "untouched");
    Child.Resize(120, 40);
    EXPECT_EQ(Child.NextReport(), "resize 120 40");
    Child.Type("q");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
    EXPECT_TRUE(Child.ModesAsAtStart());
}

// The shutdown puts back what was there before, but not over a handler that the program
// installed while the driver ran.
TEST(TerminalDriverTest, ShutdownKeepsAHandlerInstalledMeanwhile) {
    TPtyChild Child(
        [](int ReportFd) {
            InstallProgramHandler(SIGTERM);
            std::unique_ptr<TTerminalDriver> Driver = OpenOrReport(ReportFd);
            InstallProgramHandler(SIGINT);
            Driver->Shutdown();
            struct sigaction Term {
            }, Int{};
            ::sigaction(SIGTERM, nullptr, &Term);
            ::sigaction(SIGINT, nullptr, &Int);
            Report(ReportFd,
                   Term.sa_sigaction == ProgramHandler && Int.sa_sigaction == ProgramHandler
                       ? "kept"
                       : "lost");
        },
        {});
    ASSERT_EQ(Child.NextReport(), "ready");
    EXPECT_EQ(Child.NextReport(), "kept");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

TEST(TerminalDriverTest, DecodesInputAndTimesOutALoneEscape) {
    TPtyChild Child(OpenAndEcho, {});
    ASSERT_EQ(Child.NextReport(), "ready");
    Child.Type("\x1b[Aa");
    EXPECT_EQ(Child.NextReport(), "key 4800 00");
    EXPECT_EQ(Child.NextReport(), "key 1e61 00");
    // Esc once the timeout of about 50 ms has passed, not before and not much later.
    const auto Start = std::chrono::steady_clock::now();
    Child.Type("\x1b");
    EXPECT_EQ(Child.NextReport(), "key 011b 00");
    const auto Took = std::chrono::steady_clock::now() - Start;
    EXPECT_GE(Took, std::chrono::milliseconds(45));
    EXPECT_LT(Took, std::chrono::milliseconds(1000));
    Child.Type(std::string(1, '\0'));
    EXPECT_EQ(Child.NextReport(), "key 3920 04");
    Child.Type("q");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

TEST(TerminalDriverTest, TakesALargePasteWhole) {
    TPtyChild Child(
        [](int ReportFd) {
            auto Driver = OpenOrReport(ReportFd);
            int Letters = 0;
            TInputRecord Record;
            while (Driver) {
                if (!Driver->Poll(Record, 1000) || Record.What != TInputRecord::Kind::Key) continue;
                if (Record.Key.KeyCode == 0x1071) break;
                Letters += Record.Key.KeyCode == 0x1E61;
            }
            Report(ReportFd, "letters " + std::to_string(Letters));
        },
        {});
    ASSERT_EQ(Child.NextReport(), "ready");
    Child.Type("\x1b[200~" + std::string(20'000, 'a') + "\x1b[201~q");
    EXPECT_EQ(Child.NextReport(), "letters 20000");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

// The reads end inside sequences (the terminal hands out at most a buffer's worth at a time),
// and the program is busy for longer than the Esc timeout now and then: a half sequence whose
// rest is already waiting is not timed out, so every Down arrives and nothing else.
TEST(TerminalDriverTest, AKeyFloodArrivesWholeWhileTheProgramIsBusy) {
    TPtyChild Child(
        [](int ReportFd) {
            auto Driver = OpenOrReport(ReportFd);
            int Downs = 0, Others = 0;
            TInputRecord Record;
            while (Driver) {
                if (!Driver->Poll(Record, 1000) || Record.What != TInputRecord::Kind::Key) continue;
                if (Record.Key.KeyCode == 0x1071) break;
                ++(Record.Key.KeyCode == kbDown ? Downs : Others);
                if ((Downs + Others) % 500 == 0) ::usleep(80'000);  // busy
            }
            Report(ReportFd,
                   "downs " + std::to_string(Downs) + " others " + std::to_string(Others));
        },
        {});
    ASSERT_EQ(Child.NextReport(), "ready");
    std::string Flood = "a";
    for (int I = 0; I < 10'000; ++I) Flood += "\x1b[B";
    Child.Type(Flood + "q");
    EXPECT_EQ(Child.NextReport(), "downs 10000 others 1");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

TEST(TerminalDriverTest, ReportsAResizeWithTheNewSize) {
    TPtyChild Child(OpenAndEcho, {});
    ASSERT_EQ(Child.NextReport(), "ready");
    Child.Resize(120, 50);
    EXPECT_EQ(Child.NextReport(), "resize 120 50");
    Child.Resize(40, 10);
    EXPECT_EQ(Child.NextReport(), "resize 40 10");
    Child.Type("q");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

TEST(TerminalDriverTest, SuspendsRestoredAndResumesWithARedraw) {
    TPtyChild Child(OpenAndEcho, {});
    ASSERT_EQ(Child.NextReport(), "ready");
    ASSERT_TRUE(Child.SawOnScreen(StartModes));
    Child.Signal(SIGTSTP);
    int Status = Child.Wait(WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(Status));
    EXPECT_TRUE(Child.SawOnScreen(ExitModes));
    EXPECT_TRUE(Child.ModesAsAtStart());
    Child.Type("ab");  // typed ahead while stopped, kept for the program

    Child.Signal(SIGCONT);
    EXPECT_EQ(Child.NextReport(), "redraw");
    EXPECT_TRUE(Child.ModesRaw());
    EXPECT_TRUE(Child.SawOnScreen("\x1b[?1049h"));
    EXPECT_EQ(Child.NextReport(), "key 1e61 00");
    EXPECT_EQ(Child.NextReport(), "key 3062 00");
    Child.Type("q");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

TEST(TerminalDriverTest, PushesKeyboardFlagsWhenTheTerminalSpeaksTheProtocol) {
    TPtyChild Child(OpenAndEcho, {});
    ASSERT_EQ(Child.NextReport(), "ready");
    ASSERT_TRUE(Child.SawOnScreen(StartModes));
    Child.Type("\x1b[?0u\x1b[?62;22c");
    EXPECT_TRUE(Child.SawOnScreen("\x1b[>29u"));
    Child.Type("\x1b[32;2u");  // Shift+Space
    EXPECT_EQ(Child.NextReport(), "key 3920 03");
    Child.Type("q");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
    EXPECT_EQ(Child.ScreenSinceLastMatch(), "\x1b[<u" + ExitModes);
}

// A child body: opens the driver and shows a bright yellow X on blue for each key f, until q.
void ShowOnKeyF(int ReportFd) {
    auto Driver = OpenOrReport(ReportFd);
    if (!Driver) return;
    for (;;) {
        TInputRecord Record;
        if (!Driver->Poll(Record, 1000) || Record.What != TInputRecord::Kind::Key) continue;
        if (Record.Key.KeyCode == 0x1071) return;
        std::vector<TScreenCell> Cells(size_t(Driver->Columns() * Driver->Rows()));
        Cells[0] = TScreenCell("X", 0x1E);
        Driver->Flush(Cells, 0, 0, false, false);
        Report(ReportFd, "shown");
    }
}

// GNU screen holds a lone ESC while mouse reporting is on and drops 24-bit colours: once its
// secondary device attributes come, the mouse goes off (also after a resume) and colours go
// out in 16-colour forms. Another terminal keeps both.
TEST(TerminalDriverTest, AdaptsToGnuScreenAlsoAfterAResume) {
    const std::string MouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
    {
        TPtyChild Child(ShowOnKeyF, {.ColourTerm = "truecolor"});
        ASSERT_EQ(Child.NextReport(), "ready");
        ASSERT_TRUE(Child.SawOnScreen(StartModes));
        Child.Type("\x1b[>84;0;0c\x1b[?1;2cf");  // tmux
        ASSERT_EQ(Child.NextReport(), "shown");
        const std::string Shown = Child.ScreenSinceLastMatch();
        EXPECT_EQ(Shown.find(MouseOff), std::string::npos) << "the mouse stays on";
        EXPECT_NE(Shown.find("\x1b[0;38;2;255;255;85;48;2;0;0;170mX"), std::string::npos);
        Child.Type("q");
        EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
    }
    TPtyChild Child(ShowOnKeyF, {.Term = "screen", .ColourTerm = "truecolor"});
    ASSERT_EQ(Child.NextReport(), "ready");
    ASSERT_TRUE(Child.SawOnScreen(ScreenStartModes));
    Child.Type("\x1b[>83;40900;0c\x1b[?1;2cf");
    EXPECT_TRUE(Child.SawOnScreen(MouseOff));
    ASSERT_EQ(Child.NextReport(), "shown");
    EXPECT_TRUE(Child.SawOnScreen("\x1b[0;93;44mX"));
    Child.Signal(SIGTSTP);
    ASSERT_TRUE(WIFSTOPPED(Child.Wait(WUNTRACED)));
    Child.Signal(SIGCONT);
    EXPECT_TRUE(Child.SawOnScreen("\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h"))
        << "resumed without the mouse";
    Child.Type("q");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

// A bright yellow check mark on blue, in the forms that TERM and COLORTERM ask for.
TEST(TerminalDriverTest, WritesColoursAndGlyphsInTheFormsOfTheTerminal) {
    const struct {
        TPtyChild::TSetup Setup;
        std::string Expected;
    } Cases[] = {
        // 256 colours: the palette's nearest entries, whatever the terminal's scheme.
        {{}, "\x1b[0;38;5;227;48;5;19m√"},
        {{.ColourTerm = "256"}, "\x1b[0;38;5;227;48;5;19m√"},
        {{.Term = "screen-256color"}, "\x1b[0;38;5;227;48;5;19m√"},
        {{.Term = "xterm"}, "\x1b[0;93;44m√"},
        {{.Term = "rxvt-unicode"}, "\x1b[0;93;44m√"},
        {{.ColourTerm = "truecolor"}, "\x1b[0;38;2;255;255;85;48;2;0;0;170m√"},
        {{.ColourTerm = "24bit"}, "\x1b[0;38;2;255;255;85;48;2;0;0;170m√"},
        {{.Term = "linux", .ColourTerm = "truecolor"}, "\x1b[0;1;33;44m•"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Setup.Term << " COLORTERM "
                                        << (C.Setup.ColourTerm ? C.Setup.ColourTerm : "unset"));
        TPtyChild Child(
            [](int ReportFd) {
                auto Driver = OpenOrReport(ReportFd);
                if (!Driver) return;
                std::vector<TScreenCell> Cells(size_t(Driver->Columns() * Driver->Rows()));
                Cells[0] = TScreenCell("√", 0x1E);
                Driver->Flush(Cells, 0, 0, false, false);
                Report(ReportFd, "shown");
            },
            C.Setup);
        ASSERT_EQ(Child.NextReport(), "ready");
        ASSERT_EQ(Child.NextReport(), "shown");
        EXPECT_TRUE(Child.SawOnScreen(C.Expected)) << Child.ScreenSinceLastMatch();
        EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
    }
}

TEST(TerminalDriverTest, SendsOnlyChangesAndRepaintsInFullAfterAResize) {
    TPtyChild Child(
        [](int ReportFd) {
            auto Driver = OpenOrReport(ReportFd);
            if (!Driver) return;
            auto Frame = [&](uint8_t Last) {
                std::vector<TScreenCell> Cells(size_t(Driver->Columns() * Driver->Rows()));
                const char Text[] = "Hello";
                for (size_t I = 0; I < 5; ++I) Cells[I].SetGlyph(uint8_t(Text[I]));
                Cells.back().SetGlyph(Last);
                return Cells;
            };
            Driver->Flush(Frame('1'), 0, 0, false, false);
            Report(ReportFd, "first");
            Driver->Flush(Frame('2'), 0, 0, false, false);
            Report(ReportFd, "changed");
            TInputRecord Record;
            while (!Driver->Poll(Record, 1000) || Record.What != TInputRecord::Kind::Resize) {
            }
            Driver->Flush(Frame('3'), 0, 0, false, false);
            Report(ReportFd, "resized");
        },
        {});
    ASSERT_EQ(Child.NextReport(), "ready");
    ASSERT_EQ(Child.NextReport(), "first");
    EXPECT_TRUE(Child.SawOnScreen("Hello"));
    EXPECT_TRUE(Child.SawOnScreen("1"));
    ASSERT_EQ(Child.NextReport(), "changed");
    std::string Change = Child.ScreenSinceLastMatch();
    EXPECT_NE(Change.find('2'), std::string::npos);
    EXPECT_EQ(Change.find("Hello"), std::string::npos);
    Child.Resize(60, 20);
    ASSERT_EQ(Child.NextReport(), "resized");
    EXPECT_TRUE(Child.SawOnScreen("Hello"));
    EXPECT_TRUE(Child.SawOnScreen("3"));
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
}

// Band mode: room made from the cursor's line down, the anchor asked for and the cursor saved
// there, the band drawn from its first row without the alternate screen. After a resize
// everything is cleared from the row where the terminal says the anchor went, the earlier
// output scrolled up where the band would cover it; the exit clears from the band's first row
// and puts the cursor on the anchor. A terminal that does not tell (it answers the device
// attributes alone) is taken to keep its bottom rows in place, and the cursor goes back to
// where it was saved.
TEST(TerminalDriverTest, ABandFollowsResizesWhereTheTerminalMovedIt) {
    struct TStep {
        unsigned short Rows;
        const char* Answer;  // to the question where the cursor is; null: none asked
        const char* Reported;
        const char* Sent;  // the band's move
    };
    const struct {
        const char* Name;
        TTerminalDriver::TOptions Band;
        const char* StartAnswer;
        const char* Start;
        std::vector<TStep> Steps;
        const char* Exit;
    } Cases[] = {
        {"answered",
         {.BandRows = 10},
         "\x1b[13;1R",
         "\r\n\n\n\n\n\n\n\n\n\x1b[9A\x1b"
         "7\x1b[6n",
         // 12 rows: the anchor on row 6, under the band, and so scrolled up. Then the band the
         // whole screen, cleared from row 0 without an erase from the home position.
         {{12, "\x1b[7;1R", "resize 80 10", "\x1b[0m\x1b[12H\n\n\n\n\x1b[3H\x1b[J\x1b[3H"},
          {8, "\x1b[1;1R", "resize 80 8", "\x1b[0m\x1b[1;2H\x1b[J\x1b[H\x1b[K\x1b[1H"}},
         "\x1b[1;2H\x1b[J\x1b[H\x1b[K\x1b[1H"},
        {"not answered",
         {.BandRows = 40, .BandPercent = true},
         "\x1b[?62c",
         "\r\n\n\n\n\n\n\n\n\n\x1b[9A\x1b"
         "7\x1b[6n",
         {{20, nullptr, "resize 80 8", "\x1b[0m\x1b[11H\x1b[J\x1b[13H"}},
         "\x1b[13H\x1b[J\x1b"
         "8"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TPtyChild Child(
            [&Case](int ReportFd) {
                std::string Error;
                auto Driver = TTerminalDriver::Open(Error, Case.Band);
                ChildDriver = Driver.get();
                Report(ReportFd, Driver ? "rows " + std::to_string(Driver->Rows()) : Error);
                if (Driver) EchoInput(*Driver, ReportFd);
            },
            {});
        ASSERT_TRUE(Child.SawOnScreen(Case.Start));
        ASSERT_TRUE(Child.SawOnScreen("\x1b[?25l\x1b[?7l"));
        // A key typed ahead of the answer is kept.
        Child.Type(std::string("a") + Case.StartAnswer);
        ASSERT_EQ(Child.NextReport(), "rows 10");
        ASSERT_EQ(Child.NextReport(), "key 1e61 00");
        for (const TStep& Step : Case.Steps) {
            Child.Resize(80, Step.Rows);
            if (Step.Answer != nullptr) {
                ASSERT_TRUE(Child.SawOnScreen("\x1b[6n"));
                Child.Type(Step.Answer);
            }
            ASSERT_EQ(Child.NextReport(), Step.Reported);
            EXPECT_TRUE(Child.SawOnScreen(Step.Sent));
        }
        Child.Type("q");
        EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
        const std::string Exit = Child.ScreenSinceLastMatch();
        EXPECT_NE(Exit.find(Case.Exit), std::string::npos) << Exit;
        EXPECT_EQ(Exit.find("2J"), std::string::npos) << "the screen above the band is kept";
        EXPECT_EQ(Exit.find("1049"), std::string::npos) << "the alternate screen is not touched";
        EXPECT_TRUE(Child.ModesAsAtStart());
    }
}

// Draws a band of ten rows full of B, again after each resize, until the key q.
void FillBandUntilQ(int ReportFd) {
    std::string Error;
    TTerminalDriver::TOptions Band;
    Band.BandRows = 10;
    auto Driver = TTerminalDriver::Open(Error, Band);
    ChildDriver = Driver.get();
    if (!Driver) return Report(ReportFd, Error);
    for (bool Draw = true;;) {
        if (Draw) {
            const size_t Cells = size_t(Driver->Columns()) * size_t(Driver->Rows());
            Driver->Flush(std::vector<TScreenCell>(Cells, TScreenCell("B", 0x07)), 0, 0, false,
                          false);
            Report(ReportFd, "drawn " + std::to_string(Driver->Columns()));
        }
        TInputRecord Record;
        Draw = Driver->Poll(Record, 1000) && Record.What == TInputRecord::Kind::Resize;
        if (Record.What == TInputRecord::Kind::Key && Record.Key.KeyCode == 0x1071) return;
    }
}

// The earlier lines that V shows, and where the command line is (-1: not shown): each whole,
// in order and right above the command line, the band's rows the last H rows, full of B, and
// no B elsewhere.
std::string BandFailures(const test::TVterm& V, int H, int& Command) {
    std::string Failures;
    Command = -1;
    for (int Y = 0; Y < V.Rows; ++Y) {
        const std::string Text = V.RowText(Y);
        const bool InBand = Y >= V.Rows - H;
        if (Text == "$ command") Command = Y;
        if (InBand != (Text == std::string(size_t(V.Cols), 'B')) ||
            (!InBand && Text.find('B') != std::string::npos))
            Failures += "row " + std::to_string(Y) + ": \"" + Text + "\"\n";
    }
    for (int Y = Command - 1, N = 10; Y >= 0 && N > 0; --Y, --N) {
        if (V.RowText(Y) != "earlier " + std::to_string(N))
            Failures +=
                "row " + std::to_string(Y) + " should be earlier " + std::to_string(N) + "\n";
    }
    return Failures;
}

// The band in libvterm, an outside terminal that does not wrap lines anew: a shrink scrolls
// the lines above the cursor off the top, a grow adds rows at the bottom, a narrower screen
// cuts the rows. At each size the band takes the bottom rows, the earlier lines stay whole
// above it as far as they are kept, and after the exit nothing of the band is left and the
// cursor stands at the start of the line after the command's.
TEST(TerminalDriverTest, ABandInAnOutsideTerminalLeavesTheEarlierLinesAndNothingOfItself) {
    test::TVterm V(80, 30);
    for (int N = 1; N <= 10; ++N) V.Write("earlier " + std::to_string(N) + "\r\n");
    V.Write("$ command\r\n");
    TPtyChild Child(FillBandUntilQ, {.Cols = 80, .Rows = 30});
    ASSERT_EQ(Child.RelayUntilReport(V), "drawn 80");
    int Command = -1;
    EXPECT_EQ(BandFailures(V, 10, Command), "");
    EXPECT_EQ(Command, 10);
    const struct {
        int Cols, Rows, Command;  // the command's row after the resize
    } Sizes[] = {{80, 22, 2}, {50, 22, 2}, {80, 26, 2}};
    for (const auto& Size : Sizes) {
        SCOPED_TRACE(std::to_string(Size.Cols) + " x " + std::to_string(Size.Rows));
        V.Resize(Size.Cols, Size.Rows);
        Child.Resize(static_cast<unsigned short>(Size.Cols),
                     static_cast<unsigned short>(Size.Rows));
        ASSERT_EQ(Child.RelayUntilReport(V), "drawn " + std::to_string(Size.Cols));
        EXPECT_EQ(BandFailures(V, 10, Command), "");
        EXPECT_EQ(Command, Size.Command);
    }
    Child.Type("q");
    EXPECT_TRUE(ExitedWith(Child.Wait(), 0));
    Child.RelayRest(V);
    EXPECT_EQ(BandFailures(V, 0, Command), "");
    EXPECT_EQ(Command, 2);
    EXPECT_EQ(V.Cursor().row, 3);
    EXPECT_EQ(V.Cursor().col, 0);
}

}  // namespace
}  // namespace tui
