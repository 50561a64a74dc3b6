// A program on a pseudo-terminal for the benchmarks that time what a user sees: keys written
// to it, its output read as it comes, each chunk timed, and its memory read from /proc.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace tui {

class TPtySession {
public:
    using TClock = std::chrono::steady_clock;

    // Starts Program (no arguments) in the folder Dir on a terminal of Cols x Rows.
    TPtySession(const std::string& Program, const std::string& Dir, int Cols, int Rows) {
        winsize Size{};
        Size.ws_col = static_cast<unsigned short>(Cols);
        Size.ws_row = static_cast<unsigned short>(Rows);
        Pid = ::forkpty(&Master, nullptr, nullptr, &Size);
        if (Pid == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            if (::chdir(Dir.c_str()) != 0) ::_exit(127);
            ::execl(Program.c_str(), Program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~TPtySession() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        if (Master >= 0) ::close(Master);
    }
    TPtySession(const TPtySession&) = delete;
    TPtySession& operator=(const TPtySession&) = delete;

    bool Started() const { return Pid > 0; }

    // Writes Keys and starts the clock of the next Await.
    void Send(std::string_view Keys) {
        Seen.clear();
        Answered = 0;
        SentAt = TClock::now();
        if (::write(Master, Keys.data(), Keys.size()) != ssize_t(Keys.size())) std::perror("write");
    }

    // Reads until Marker has come since the last Send (empty: any output) and then nothing for
    // Quiet; returns the seconds from the Send to the last chunk before the quiet, or -1 when
    // that does not happen within Limit seconds or the program ends.
    double Await(std::string_view Marker, double Quiet = 0.05, double Limit = 60) {
        TClock::time_point Last{};
        bool Marked = false;
        for (;;) {
            const double Since = std::chrono::duration<double>(TClock::now() - SentAt).count();
            if (Since > Limit) return -1;
            const double Waited =
                Marked ? std::chrono::duration<double>(TClock::now() - Last).count() : 0;
            if (Marked && Waited >= Quiet) {
                return std::chrono::duration<double>(Last - SentAt).count();
            }
            pollfd In{Master, POLLIN, 0};
            const int Wait = Marked ? int((Quiet - Waited) * 1000) + 1 : 100;
            if (::poll(&In, 1, Wait) <= 0) continue;
            char Buffer[65536];
            const ssize_t Got = ::read(Master, Buffer, sizeof(Buffer));
            if (Got <= 0) return -1;
            Last = TClock::now();
            Seen.append(Buffer, size_t(Got));
            Answer();
            Marked = Marked || Marker.empty() || Seen.find(Marker) != std::string::npos;
        }
    }

    // A "Vm...:" figure of the program's /proc status, in bytes.
    long StatusBytes(const char* Field) const {
        const std::string Path = "/proc/" + std::to_string(Pid) + "/status";
        FILE* Status = std::fopen(Path.c_str(), "r");
        if (Status == nullptr) return 0;
        char Line[256];
        long Kb = 0;
        const size_t Length = std::strlen(Field);
        while (std::fgets(Line, sizeof(Line), Status) != nullptr) {
            if (std::strncmp(Line, Field, Length) == 0) Kb = std::atol(Line + Length);
        }
        std::fclose(Status);
        return Kb * 1024;
    }

    // Starts the program's peak resident memory again from its present size.
    void ResetPeak() const {
        const std::string Path = "/proc/" + std::to_string(Pid) + "/clear_refs";
        if (FILE* Reset = std::fopen(Path.c_str(), "w")) {
            std::fputs("5", Reset);
            std::fclose(Reset);
        }
    }

private:
    // Answers the terminal queries that the program waits on, as a plain terminal does.
    void Answer() {
        for (;;) {
            const size_t At = Seen.find("\x1b[c", Answered);
            if (At == std::string::npos) break;
            const std::string_view Reply = "\x1b[?62;22c";
            if (::write(Master, Reply.data(), Reply.size()) < 0) std::perror("write");
            Answered = At + 3;
        }
    }

    int Master = -1;
    pid_t Pid = -1;
    std::string Seen;  // output since the last Send
    size_t Answered = 0;
    TClock::time_point SentAt = TClock::now();
};

}  // namespace tui
