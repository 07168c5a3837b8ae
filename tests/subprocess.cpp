// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "subprocess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::array<int, 2> make_pipe(int flags = 0) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC | flags) != 0) {
        fail("pipe2");
    }
    return ends;
}

void close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// A connected pair of stream sockets: the program's end first, then the
// caller's.  A byte left unread at the caller's end makes its close a reset.
std::array<int, 2> make_reset_socket() {
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        fail("socketpair");
    }
    const char unread = 'x';
    if (write(ends[0], &unread, 1) != 1) {
        fail("write");
    }
    return ends;
}

// A new pseudo-terminal: its controlling side, and the path of the side
// that a program opens as its terminal.
std::pair<int, std::string> make_terminal() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        fail("posix_openpt");
    }
    std::array<char, 128> name{};
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name.data(), name.size()) != 0) {
        close(master);
        fail("a pseudo-terminal");
    }
    return {master, name.data()};
}

// Moves what is readable on `fd` into `sink`, and into `writes` as one
// string where given (from a packet pipe, a read takes one write whole);
// closes `fd` at its end.
void drain(int& fd, std::string& sink, std::vector<std::string>* writes = nullptr) {
    std::array<char, 65536> chunk{};
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got > 0) {
        sink.append(chunk.data(), static_cast<std::size_t>(got));
        if (writes != nullptr) {
            writes->emplace_back(chunk.data(), static_cast<std::size_t>(got));
        }
    } else if (got == 0 || errno != EINTR) {
        close_fd(fd);
    }
}

// The test process's environment, with LC_ALL set to the locale where one
// is given.  A preloaded library, such as libfaketime, may open a file as
// the program starts, and the file would take a standard stream meant to
// be closed; such a program starts without it.
std::vector<std::string> environment(const Surroundings& surroundings) {
    const bool stream_closed =
        surroundings.input == Input::closed || surroundings.output == Output::closed;
    const auto dropped = [&](std::string_view entry) {
        return (surroundings.locale != nullptr && entry.rfind("LC_ALL=", 0) == 0) ||
               (stream_closed && entry.rfind("LD_PRELOAD=", 0) == 0);
    };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!dropped(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    if (surroundings.locale != nullptr) {
        entries.push_back(std::string("LC_ALL=") + surroundings.locale);
    }
    return entries;
}

// Pointers to the strings, ending in a null one, as exec takes them.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result(strings.size() + 1, nullptr);
    // posix_spawn takes char*, which only a string that is not const gives.
    std::transform(strings.begin(), strings.end(), result.begin(),
                   // cppcheck-suppress constParameterReference
                   [](std::string& text) { return text.data(); });
    return result;
}

void append_words(std::vector<std::string>& words, const char* blank_separated) {
    std::istringstream line(blank_separated);
    for (std::string word; line >> word;) {
        words.push_back(word);
    }
}

// What goes in front of a program built for the tests' machine: the words
// of PROGRAM_LAUNCHER, if it is set, then the emulator's.
std::vector<std::string> launcher() {
    std::vector<std::string> words;
    if (const char* value = std::getenv("PROGRAM_LAUNCHER")) {
        append_words(words, value);
    }
    append_words(words, TARGET_EMULATOR);
    return words;
}

}  // namespace

Child::Child(const std::string& program, const std::vector<std::string>& args,
             Surroundings surroundings) {
    // The test process must survive a program that exits before taking all
    // of its input; the program itself gets the default action back below.
    std::signal(SIGPIPE, SIG_IGN);

    std::array<int, 2> input{-1, -1};
    std::array<int, 2> output{-1, -1};
    if (surroundings.input == Input::pipe) {
        input = make_pipe();
    } else if (surroundings.input == Input::reset) {
        input = make_reset_socket();
    } else if (surroundings.input == Input::would_block) {
        input = make_pipe();
        fcntl(input[0], F_SETFL, fcntl(input[0], F_GETFL) | O_NONBLOCK);
        held_ = input[1];
        input[1] = -1;
    }
    if (surroundings.output == Output::pipe || surroundings.output == Output::gone) {
        output = make_pipe();
    }
    if (surroundings.output == Output::gone) {
        close_fd(output[0]);
    }
    std::string terminal;
    if (surroundings.output == Output::terminal || surroundings.output == Output::other_terminal) {
        std::tie(output[0], terminal) = make_terminal();
    }
    // Packet mode (O_DIRECT) keeps each write apart, so that a line written
    // in pieces shows as such.
    auto error = make_pipe(O_DIRECT);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (surroundings.input) {
    case Input::pipe:
    case Input::reset:
    case Input::would_block:
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        break;
    case Input::closed:
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        break;
    case Input::file:
        posix_spawn_file_actions_adddup2(&actions, surroundings.input_file, STDIN_FILENO);
        break;
    case Input::null_device:
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        break;
    case Input::directory:
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/", O_RDONLY, 0);
        break;
    case Input::write_only:
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_WRONLY, 0);
        break;
    }
    switch (surroundings.output) {
    case Output::pipe:
    case Output::gone:
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        break;
    case Output::closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    case Output::full_device:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case Output::file:
        posix_spawn_file_actions_adddup2(&actions, surroundings.output_file, STDOUT_FILENO);
        break;
    case Output::terminal:
        // Opened after the new session starts, it becomes the session's
        // controlling terminal.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, terminal.c_str(), O_RDWR, 0);
        break;
    case Output::other_terminal:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, terminal.c_str(),
                                         O_RDWR | O_NOCTTY, 0);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);

    // A program starts as a shell starts it: every signal with its default
    // action and none blocked, but for the one ignored on purpose, which an
    // exec leaves ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    if (surroundings.ignored_signal != 0) {
        std::signal(surroundings.ignored_signal, SIG_IGN);
        sigdelset(&defaults, surroundings.ignored_signal);
    }
    sigset_t unblocked;
    sigemptyset(&unblocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &unblocked);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (surroundings.output == Output::terminal) {
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&attributes, flags);

    std::vector<std::string> words;
    if (!surroundings.tool) {
        words = launcher();
    }
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(words);
    std::vector<std::string> entries = environment(surroundings);
    std::vector<char*> envp = pointers(entries);

    // posix_spawn sets no limits: the program inherits the test process's,
    // which are put back at once.  The test process writes nothing between.
    const bool limited = surroundings.file_size_limit != RLIM_INFINITY;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (limited) {
        rlimit lowered = before;
        lowered.rlim_cur = surroundings.file_size_limit;
        if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
            fail("setrlimit");
        }
    }
    const int spawned =
        posix_spawnp(&pid_, argv.front(), &actions, &attributes, argv.data(), envp.data());
    if (limited) {
        setrlimit(RLIMIT_FSIZE, &before);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close_fd(input[0]);
    close_fd(output[1]);
    close(error[1]);
    in_ = input[1];
    out_ = output[0];
    err_ = error[0];
    if (spawned != 0) {
        errno = spawned;
        pid_ = -1;
        close_fd(in_);
        close_fd(out_);
        close_fd(err_);
        fail("posix_spawn " + words.front());
    }
    if (in_ >= 0) {
        fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
    }
}

Child::~Child() {
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
    close_fd(held_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void Child::send(std::string_view bytes) { pending_.append(bytes); }

void Child::close_input() {
    pending_.clear();
    sent_ = 0;
    close_fd(in_);
}

// Not the rusage that wait4 reports: for a posix_spawn child it also counts
// the parent's memory, which the child shared until it called exec.
long Child::peak_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

bool Child::step(Clock::time_point deadline) {
    const bool sending = sent_ < pending_.size();
    if (closing_ && !sending) {
        close_fd(in_);
    }
    std::array<pollfd, 3> watched{{
        {sending ? in_ : -1, POLLOUT, 0},
        {out_, POLLIN, 0},
        {err_, POLLIN, 0},
    }};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
        return false;
    }
    if (poll(watched.data(), watched.size(), static_cast<int>(left)) < 0) {
        if (errno == EINTR) {
            return true;
        }
        fail("poll");
    }
    if (watched[0].revents != 0) {
        const ssize_t put = write(in_, pending_.data() + sent_, pending_.size() - sent_);
        if (put >= 0) {
            sent_ += static_cast<std::size_t>(put);
        } else if (errno != EAGAIN && errno != EINTR) {
            close_input();  // the program stopped reading; the rest is not wanted
        }
    }
    if (watched[1].revents != 0) {
        drain(out_, outcome_.out);
    }
    if (watched[2].revents != 0) {
        drain(err_, outcome_.err, &outcome_.err_writes);
    }
    return true;
}

void Child::hang_up() { close_fd(out_); }

void Child::await_input_taken(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (out_ >= 0 && in_ >= 0 && Clock::now() < deadline) {
        if (sent_ < pending_.size()) {
            step(deadline);
            continue;
        }
        // Nothing tells when a pipe has been emptied, so look every
        // millisecond.
        int queued = 0;
        if (ioctl(in_, FIONREAD, &queued) != 0) {
            fail("ioctl FIONREAD");
        }
        if (queued == 0) {
            break;
        }
        step(std::min(deadline, Clock::now() + std::chrono::milliseconds(1)));
    }
}

std::string Child::output_after(std::size_t count, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (outcome_.out.size() < count && out_ >= 0 && step(deadline)) {
    }
    return outcome_.out;
}

Outcome Child::finish(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    closing_ = true;
    while ((out_ >= 0 || err_ >= 0) && step(deadline)) {
    }
    if (out_ >= 0 || err_ >= 0) {
        outcome_.timed_out = true;
        kill(pid_, SIGKILL);
    }
    close_input();
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            fail("wait4");
        }
    }
    pid_ = -1;
    close_fd(held_);
    outcome_.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto seconds = [](const timeval& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    outcome_.cpu_time = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return outcome_;
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> result;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        result.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return result;
}

Outcome run(const std::string& program, std::string_view input,
            const std::vector<std::string>& args, Surroundings surroundings) {
    Child child(program, args, surroundings);
    child.send(input);
    return child.finish(scaled(kHangLimit));
}

Outcome run_tool(const std::string& tool, const std::vector<std::string>& args,
                 std::chrono::milliseconds limit) {
    Surroundings surroundings;
    surroundings.tool = true;
    Child child(tool, args, surroundings);
    return child.finish(scaled(limit));
}

bool emulated() { return *TARGET_EMULATOR != '\0'; }

double time_factor() {
    if (const char* value = std::getenv("TEST_TIME_FACTOR")) {
        char* end = nullptr;
        const double factor = std::strtod(value, &end);
        if (end == value || *end != '\0' || !(factor > 0)) {
            throw std::runtime_error(std::string("TEST_TIME_FACTOR is not a positive number: ") +
                                     value);
        }
        return factor;
    }
    return EMULATOR_TIME_FACTOR;
}
