// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "subprocess.hpp"
#include "tested_build.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

struct Pipe {
    Fd read;
    Fd write;
};

Pipe make_pipe(int flags = 0) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC | flags) != 0) {
        fail("pipe2");
    }
    return {Fd(ends[0]), Fd(ends[1])};
}

// A connected pair of stream sockets: the program's end as `read`, the
// caller's as `write`.  A byte left unread at the caller's end makes its
// close a reset.
Pipe make_reset_socket() {
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        fail("socketpair");
    }
    Pipe sockets{Fd(ends[0]), Fd(ends[1])};
    const char unread = 'x';
    if (write(sockets.read.get(), &unread, 1) != 1) {
        fail("write");
    }
    return sockets;
}

// A new pseudo-terminal: its controlling side, and the path of the side
// that a program opens as its terminal.
std::pair<Fd, std::string> make_terminal() {
    Fd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master.open()) {
        fail("posix_openpt");
    }
    std::array<char, 128> name{};
    if (grantpt(master.get()) != 0 || unlockpt(master.get()) != 0 ||
        ptsname_r(master.get(), name.data(), name.size()) != 0) {
        fail("a pseudo-terminal");
    }
    return {std::move(master), name.data()};
}

// Sets the open file of `fd` not to block, for every descriptor of it.
bool set_not_blocking(const Fd& fd) {
    return fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) | O_NONBLOCK) == 0;
}

// Writes `size` bytes at a time into the pipe that `writer` writes to, set
// not to block, until it takes no more; returns how many writes it took.
std::size_t fill(const Fd& writer, std::size_t size) {
    if (!set_not_blocking(writer)) {
        fail("fcntl O_NONBLOCK");
    }
    const std::string filler(size, 'x');
    std::size_t writes = 0;
    for (; write(writer.get(), filler.data(), filler.size()) > 0; ++writes) {
    }
    if (errno != EAGAIN) {
        fail("write");
    }
    return writes;
}

Fd duplicate(const Fd& fd) {
    Fd copy(fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!copy.open()) {
        fail("fcntl F_DUPFD_CLOEXEC");
    }
    return copy;
}

// The system's record of a signal's action, named so as not to be taken
// for the function of the same name.
using Action = struct sigaction;

// Sets one signal's action in the test process for as long as it lives,
// and then gives back the action it had.
class SignalAction {
  public:
    SignalAction(int signal, void (*handler)(int)) : signal_(signal) {
        Action action{};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        if (signal_ != 0 && sigaction(signal_, &action, &before_) != 0) {
            fail("sigaction");
        }
    }
    SignalAction(const SignalAction&) = delete;
    SignalAction& operator=(const SignalAction&) = delete;
    SignalAction(SignalAction&&) = delete;
    SignalAction& operator=(SignalAction&&) = delete;
    ~SignalAction() {
        if (signal_ != 0) {
            sigaction(signal_, &before_, nullptr);
        }
    }

  private:
    int signal_;
    Action before_{};
};

// Lowers the test process's file-size limit for as long as it lives, and
// then gives back the limit it had.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) : limited_(limit != RLIM_INFINITY) {
        if (getrlimit(RLIMIT_FSIZE, &before_) != 0) {
            fail("getrlimit");
        }
        rlimit lowered = before_;
        lowered.rlim_cur = limit;
        if (limited_ && setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
            fail("setrlimit");
        }
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    FileSizeLimit(FileSizeLimit&&) = delete;
    FileSizeLimit& operator=(FileSizeLimit&&) = delete;
    ~FileSizeLimit() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &before_);
        }
    }

  private:
    bool limited_;
    rlimit before_{};
};

// posix_spawn's file actions and attributes, destroyed however the set-up
// ends.
struct SpawnSettings {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    SpawnSettings(SpawnSettings&&) = delete;
    SpawnSettings& operator=(SpawnSettings&&) = delete;
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// Moves what is readable on `fd` into `sink`, and into `writes` as one
// string where given (from a packet pipe, a read takes one write whole);
// closes `fd` at its end.
void drain(Fd& fd, std::string& sink, std::vector<std::string>* writes = nullptr) {
    std::array<char, 65536> chunk{};
    const ssize_t got = read(fd.get(), chunk.data(), chunk.size());
    if (got > 0) {
        sink.append(chunk.data(), static_cast<std::size_t>(got));
        if (writes != nullptr) {
            writes->emplace_back(chunk.data(), static_cast<std::size_t>(got));
        }
    } else if (got == 0 || errno != EINTR) {
        fd.reset();
    }
}

// The test process's environment, with LC_ALL set to the locale where one
// is given.  A preloaded library, such as libfaketime, may open a file as
// the program starts, and the file would take a standard stream meant to
// be closed; such a program starts without it.  A tool, whose output the
// tests read, runs in the C locale, whose words are the ones the tests
// look for whatever language the builder speaks: readelf says "En-tête
// ELF:" where LANG is French.  Plain C, as C.UTF-8 would still take its
// words from LANGUAGE, which only the plain C locale ignores.
std::vector<std::string> environment(const Surroundings& surroundings) {
    const char* const locale = surroundings.tool ? "C" : surroundings.locale;
    const bool stream_closed =
        surroundings.input == Input::closed || surroundings.output == Output::closed;
    const auto dropped = [&](std::string_view entry) {
        return (locale != nullptr && entry.rfind("LC_ALL=", 0) == 0) ||
               (stream_closed && entry.rfind("LD_PRELOAD=", 0) == 0);
    };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!dropped(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    if (locale != nullptr) {
        entries.push_back(std::string("LC_ALL=") + locale);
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

// What goes in front of a program: the words of PROGRAM_LAUNCHER, if it is
// set, then the emulator's, the judged build's for its programs, the
// tests' own build's for their helpers.
std::vector<std::string> launcher(bool helper) {
    std::vector<std::string> words;
    if (const char* value = std::getenv("PROGRAM_LAUNCHER")) {
        append_words(words, value);
    }
    append_words(words, helper ? TESTS_EMULATOR : tested_build().emulator.c_str());
    return words;
}

// Gives the program its standard input and output, as posix_spawn does
// in the new process: `input` and `output` are the descriptors made for
// it, and `terminal` the path of the terminal it opens, where it has one.
void add_stream_actions(posix_spawn_file_actions_t* actions, const Surroundings& surroundings,
                        int input, int output, const std::string& terminal) {
    switch (surroundings.input) {
    case Input::pipe:
    case Input::reset:
    case Input::would_block:
        posix_spawn_file_actions_adddup2(actions, input, STDIN_FILENO);
        break;
    case Input::terminal:
        // Opened after the new session starts, it becomes the session's
        // controlling terminal.
        posix_spawn_file_actions_addopen(actions, STDIN_FILENO, terminal.c_str(), O_RDWR, 0);
        break;
    case Input::closed:
        posix_spawn_file_actions_addclose(actions, STDIN_FILENO);
        break;
    case Input::file:
        posix_spawn_file_actions_adddup2(actions, surroundings.input_file, STDIN_FILENO);
        break;
    case Input::null_device:
        posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        break;
    case Input::directory:
        posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/", O_RDONLY, 0);
        break;
    case Input::write_only:
        posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_WRONLY, 0);
        break;
    }
    switch (surroundings.output) {
    case Output::pipe:
    case Output::gone:
    case Output::would_block:
        posix_spawn_file_actions_adddup2(actions, output, STDOUT_FILENO);
        break;
    case Output::closed:
        posix_spawn_file_actions_addclose(actions, STDOUT_FILENO);
        break;
    case Output::full_device:
        posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case Output::file:
        posix_spawn_file_actions_adddup2(actions, surroundings.output_file, STDOUT_FILENO);
        break;
    case Output::terminal:
        // The input's terminal, where it is one; otherwise opened after the
        // new session starts, it becomes the session's controlling terminal.
        if (surroundings.input == Input::terminal) {
            posix_spawn_file_actions_adddup2(actions, STDIN_FILENO, STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, terminal.c_str(), O_RDWR, 0);
        }
        break;
    case Output::other_terminal:
        posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, terminal.c_str(),
                                         O_RDWR | O_NOCTTY, 0);
        break;
    }
}

}  // namespace

void Fd::reset(int fd) {
    if (fd_ >= 0) {
        close(fd_);
    }
    fd_ = fd;
}

Fd Child::make_input(Input kind) {
    Fd input;
    if (kind == Input::pipe) {
        Pipe pipe = make_pipe();
        input = std::move(pipe.read);
        in_ = std::move(pipe.write);
    } else if (kind == Input::reset) {
        Pipe sockets = make_reset_socket();
        input = std::move(sockets.read);
        in_ = std::move(sockets.write);
    } else if (kind == Input::would_block) {
        Pipe pipe = make_pipe();
        if (!set_not_blocking(pipe.read)) {
            fail("fcntl O_NONBLOCK");
        }
        input = std::move(pipe.read);
        held_ = std::move(pipe.write);
    }
    return input;
}

Fd Child::make_output(Output kind) {
    Fd output;
    if (kind == Output::pipe || kind == Output::gone) {
        Pipe pipe = make_pipe();
        output = std::move(pipe.write);
        if (kind == Output::pipe) {
            out_ = std::move(pipe.read);
        }
    } else if (kind == Output::would_block) {
        Pipe pipe = make_pipe();
        fill(pipe.write, 4096);
        output = std::move(pipe.write);
        held_out_ = std::move(pipe.read);
    }
    return output;
}

Child::Child(const std::string& program, const std::vector<std::string>& args,
             Surroundings surroundings) {
    // The ends that the program gets; the test process's own are members,
    // and those that a failed set-up made are closed as it throws.
    Fd input = make_input(surroundings.input);
    Fd output = make_output(surroundings.output);
    input_terminal_ = surroundings.input == Input::terminal;
    output_terminal_ =
        surroundings.output == Output::terminal || surroundings.output == Output::other_terminal;
    std::string terminal;
    if (input_terminal_ || output_terminal_) {
        std::tie(terminal_, terminal) = make_terminal();
    }
    if (input_terminal_) {
        in_ = duplicate(terminal_);
    }
    if (output_terminal_) {
        out_ = duplicate(terminal_);
    }
    // Packet mode (O_DIRECT) keeps each write apart, so that a line written
    // in pieces shows as such.
    Pipe error = make_pipe(O_DIRECT);
    err_ = std::move(error.read);
    if (surroundings.error_full) {
        // Each write is a packet of its own, so one byte fills a slot.
        error_filler_ = fill(error.write, 1);
    }

    SpawnSettings settings;
    posix_spawn_file_actions_t* const actions = &settings.actions;
    add_stream_actions(actions, surroundings, input.get(), output.get(), terminal);
    posix_spawn_file_actions_adddup2(actions, error.write.get(), STDERR_FILENO);

    // A program starts as a shell starts it: every signal with its default
    // action and none blocked, but for the one ignored on purpose, which an
    // exec leaves ignored, and the one blocked on purpose.
    sigset_t defaults;
    sigfillset(&defaults);
    if (surroundings.ignored_signal != 0) {
        sigdelset(&defaults, surroundings.ignored_signal);
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    if (surroundings.blocked_signal != 0) {
        sigaddset(&blocked, surroundings.blocked_signal);
    }
    posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
    posix_spawnattr_setsigmask(&settings.attributes, &blocked);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (surroundings.output == Output::terminal || input_terminal_) {
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&settings.attributes, flags);

    std::vector<std::string> words;
    led_ = surroundings.leader != nullptr;
    if (led_) {
        words.emplace_back(surroundings.leader);
        if (surroundings.leader_passes_hangup) {
            words.emplace_back("--pass-hangup");
        }
    }
    if (!surroundings.tool) {
        const std::vector<std::string> front = launcher(surroundings.helper);
        words.insert(words.end(), front.begin(), front.end());
    }
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(words);
    std::vector<std::string> entries = environment(surroundings);
    std::vector<char*> envp = pointers(entries);

    // posix_spawn can neither ignore a signal nor set a limit: the program
    // inherits the test process's, which are given back right after.  The
    // test process writes nothing between.
    int spawned = 0;
    {
        const SignalAction ignored(surroundings.ignored_signal, SIG_IGN);
        const FileSizeLimit limit(surroundings.file_size_limit);
        spawned = posix_spawnp(&pid_, argv.front(), actions, &settings.attributes, argv.data(),
                               envp.data());
    }
    if (spawned != 0) {
        errno = spawned;
        pid_ = -1;
        fail("posix_spawn " + words.front());
    }
    // A constructor that throws has no destructor run: the program it
    // started is ended and reaped here.
    const auto give_up = [this](const std::string& what) {
        const int reason = errno;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        errno = reason;
        fail(what);
    };
    if (surroundings.memory_limit != RLIM_INFINITY) {
        rlimit limit{};
        if (prlimit(pid_, RLIMIT_AS, nullptr, &limit) != 0) {
            give_up("prlimit");
        }
        limit.rlim_cur = surroundings.memory_limit;
        if (prlimit(pid_, RLIMIT_AS, &limit, nullptr) != 0) {
            give_up("prlimit");
        }
    }
    if (in_.open() && !set_not_blocking(in_)) {
        give_up("fcntl O_NONBLOCK");
    }
}

Child::~Child() {
    in_.reset();
    out_.reset();
    err_.reset();
    held_.reset();
    held_out_.reset();
    terminal_.reset();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void Child::send(std::string_view bytes) { pending_.append(bytes); }

// Writes what is pending to the program's input.  Where the program has
// ended or closed its input, the write raises SIGPIPE, which must not end
// the test process: the signal is blocked for the write and taken back
// where it came, so that the test process's own action for it stays as it
// was.
ssize_t Child::write_input() {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    const ssize_t put = write(in_.get(), pending_.data() + sent_, pending_.size() - sent_);
    const int reason = errno;
    if (put < 0 && reason == EPIPE) {
        const timespec now{};
        sigtimedwait(&pipe_signal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = reason;
    return put;
}

void Child::close_input() {
    pending_.clear();
    sent_ = 0;
    in_.reset();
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
    if (closing_ && !sending && !input_terminal_) {
        in_.reset();
    }
    empty_full_error();
    std::array<pollfd, 3> watched{{
        {sending ? in_.get() : -1, POLLOUT, 0},
        {out_.get(), POLLIN, 0},
        {error_filler_ == 0 ? err_.get() : -1, POLLIN, 0},
    }};
    // Rounded up: a deadline less than a millisecond away still gets its
    // poll, so that a program that ended is noticed.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
        return false;
    }
    if (error_filler_ > 0) {
        // Nothing tells when a program starts waiting, so look every
        // millisecond.
        left = 1;
    }
    if (poll(watched.data(), watched.size(), static_cast<int>(left)) < 0) {
        if (errno == EINTR) {
            return true;
        }
        fail("poll");
    }
    if (watched[0].revents != 0) {
        const ssize_t put = write_input();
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

void Child::hang_up() {
    terminal_.reset();
    if (input_terminal_) {
        in_.reset();
    }
    if (output_terminal_) {
        out_.reset();
    }
}

pid_t Child::program_pid() const {
    if (!led_) {
        return pid_;
    }
    const std::string process = "/proc/" + std::to_string(pid_);
    std::ifstream children(process + "/task/" + std::to_string(pid_) + "/children");
    pid_t job = -1;
    if (!(children >> job)) {
        return -1;  // not started yet
    }
    return job;
}

std::string Child::system_call() const {
    std::ifstream call("/proc/" + std::to_string(program_pid()) + "/syscall");
    std::string line;
    std::getline(call, line);
    return line;
}

bool Child::ended() const {
    siginfo_t ended{};
    return waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           ended.si_pid == pid_;
}

void Child::empty_full_error() {
    if (error_filler_ == 0) {
        return;
    }
    // Waiting for a descriptor to take more is a poll, or a ppoll where
    // the machine has no poll of its own.
    const std::string call = system_call();
    const auto waits_in = [&call](long number) {
        return call.rfind(std::to_string(number) + " ", 0) == 0;
    };
#ifdef SYS_poll
    const bool waiting = waits_in(SYS_poll) || waits_in(SYS_ppoll);
#else
    const bool waiting = waits_in(SYS_ppoll);
#endif
    if (!waiting && !ended()) {
        return;
    }
    for (char packet = 0; error_filler_ > 0; --error_filler_) {
        if (read(err_.get(), &packet, 1) != 1) {
            fail("read");
        }
    }
}

void Child::await_reading(std::chrono::milliseconds limit) const {
    const auto deadline = Clock::now() + limit;
    // The system call's number and its first argument, the descriptor.
    const std::string reading = std::to_string(SYS_read) + " 0x0 ";
    // A program that ended without reading will not start; it is left to
    // be reaped by finish.
    while (Clock::now() < deadline && system_call().rfind(reading, 0) != 0 && !ended()) {
        // Nothing tells when a program starts waiting, so look every
        // millisecond.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Child::await_input_taken(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (out_.open() && in_.open() && Clock::now() < deadline) {
        if (sent_ < pending_.size()) {
            step(deadline);
            continue;
        }
        // Nothing tells when a pipe has been emptied, so look every
        // millisecond.
        int queued = 0;
        if (ioctl(in_.get(), FIONREAD, &queued) != 0) {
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
    while (outcome_.out.size() < count && out_.open() && step(deadline)) {
    }
    return outcome_.out;
}

Outcome Child::finish(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    closing_ = true;
    while ((out_.open() || err_.open()) && step(deadline)) {
    }
    if (out_.open() || err_.open()) {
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
    held_.reset();
    held_out_.reset();
    outcome_.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto seconds = [](const timeval& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    outcome_.cpu_time = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return outcome_;
}

namespace {

const char* action_name(const Action& action) {
    if (action.sa_handler == SIG_DFL) {
        return "default";
    }
    if (action.sa_handler == SIG_IGN) {
        return "ignored";
    }
    return "handled";
}

}  // namespace

std::string process_state() {
    std::ostringstream state;
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    for (int signal = 1; signal < SIGRTMIN; ++signal) {
        Action action{};
        if (sigaction(signal, nullptr, &action) != 0) {
            continue;
        }
        state << signal << ":" << action_name(action)
              << (sigismember(&blocked, signal) == 1 ? ",blocked " : " ");
    }
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    state << "file-size:" << limit.rlim_cur;
    return state.str();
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

bool emulated() { return !tested_build().emulator.empty(); }

bool every_tool_required() {
    const char* value = std::getenv("REQUIRE_EVERY_TOOL");
    std::string word = value == nullptr ? "" : value;
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word == "1" || word == "ON" || word == "YES" || word == "TRUE" || word == "Y";
}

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
    return tested_build().time_factor;
}
