// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef TESTS_SUBPROCESS_HPP
#define TESTS_SUBPROCESS_HPP

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a finished program left behind.
struct Outcome {
    std::string out;
    std::string err;
    // Standard error as the program wrote it, one string for each write:
    // it is a pipe in packet mode, which keeps each write apart.
    std::vector<std::string> err_writes;
    int exit_status = -1;  // as a shell reports it: 128 + N when killed by signal N
    bool timed_out = false;
    // The processor time it used, user and system: unlike the time it
    // took, the same however many other programs share the processors.
    std::chrono::microseconds cpu_time{0};
};

// How long a program may run before a test takes it for hung: far longer
// than any answer takes, even where a build runs its tests side by side on
// a single processor, as reprotest's first build does.
inline constexpr std::chrono::seconds kHangLimit{60};

// Whether the judged build's programs run through its emulator, being
// built for another machine than this one.
bool emulated();

// Whether the environment's REQUIRE_EVERY_TOOL says, as CMake reads a
// boolean, that a check must fail rather than skip for want of a tool or a
// locale, as in CI.
bool every_tool_required();

// Skips the test for want of what the text `what` names, or fails it
// where every tool is required.
#define SKIP_FOR_WANT_OF(what)                                                                     \
    do {                                                                                           \
        if (every_tool_required()) {                                                               \
            FAIL() << (what) << ", and REQUIRE_EVERY_TOOL is set";                                 \
        }                                                                                          \
        GTEST_SKIP() << (what);                                                                    \
    } while (false)

// How many times longer than on a machine of today a program may take:
// TEST_TIME_FACTOR where the environment sets it, for a slow machine;
// otherwise the build's factor for its emulator (cmake/tested-build.cmake),
// and 1 natively.
double time_factor();

// A time limit, scaled by the time factor.
template <typename Duration> std::chrono::milliseconds scaled(Duration limit) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(limit * time_factor());
}

// An open file descriptor, closed when its owner is done with it, so that
// a set-up that fails half-way closes what it had made.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~Fd() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool open() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

  private:
    int fd_ = -1;
};

// Where a program's standard input comes from and its standard output goes.
// Standard error is always collected.  A file is one the caller opened, and
// the program shares its offset, as a shell's redirection gives it.
//
// Besides a closed one, the inputs that cannot be read: a directory (EISDIR), /dev/null opened
// for writing only (EBADF), a socket whose peer sends what the caller
// queues and then resets the connection, so that reading past those bytes
// fails with ECONNRESET, and an empty pipe opened without blocking, whose
// writer stays open until the program has ended, so that a read fails with
// EAGAIN.  The output `gone` is a pipe whose reader closed before the
// program started, so that a write raises SIGPIPE, or fails with EPIPE
// where SIGPIPE is ignored.  The output `terminal` is a pseudo-terminal that
// the program, started in a session of its own, has as its controlling
// terminal: Child::hang_up hangs it up, which raises SIGHUP, and makes a
// write fail with EIO where SIGHUP is ignored.  `other_terminal` is one that
// is not the program's controlling terminal, whose hang-up raises no signal
// and only makes a write fail with EIO.  The input `terminal` is the
// program's controlling terminal as well, the same one as its output where
// that is `terminal` too, and is written as typed; a program waiting for it
// when it hangs up has its read fail with EIO.  The output `would_block` is
// a full pipe set not to block, whose reader stays open and reads nothing,
// so that a write fails with EAGAIN.
enum class Input : std::uint8_t {
    pipe,
    terminal,
    closed,
    file,
    null_device,
    directory,
    write_only,
    reset,
    would_block
};
enum class Output : std::uint8_t {
    pipe,
    closed,
    full_device,
    file,
    gone,
    terminal,
    other_terminal,
    would_block
};
struct Surroundings {
    Input input = Input::pipe;
    Output output = Output::pipe;
    int input_file = -1;   // for Input::file
    int output_file = -1;  // for Output::file
    // The largest file the program may write (RLIMIT_FSIZE); past it a
    // write raises SIGXFSZ, or fails with EFBIG where SIGXFSZ is ignored.
    rlim_t file_size_limit = RLIM_INFINITY;
    // The most memory the program may map (RLIMIT_AS), in bytes.  It is
    // set once the program has started, before it is given any input, so
    // that the program starts as it always does and meets the limit only
    // in what the input makes it take.
    rlim_t memory_limit = RLIM_INFINITY;
    // Standard error starts full and set not to block, as where another
    // program that shares the pipe set it so, and it is emptied only once
    // the program waits for it to take more, or has ended.
    bool error_full = false;
    // A program that starts the program as the foreground job of the
    // terminal's session, leading that session itself, as a shell does
    // (tests/job_leader.cpp); the program's input or output must be
    // `terminal`.  Null: the program leads its session itself.
    const char* leader = nullptr;
    // The leader passes a hang-up's SIGHUP on to the program, as a shell
    // does as it ends (job_leader --pass-hangup).
    bool leader_passes_hangup = false;
    const char* locale = nullptr;  // the program's LC_ALL, where set
    // One of the build machine's own tools, such as nm or readelf, rather
    // than a program built for the machine the tests are for.
    bool tool = false;
    // One of the tests' own helper programs, built with them, rather than a
    // program of the build they judge: it runs through the tests' own
    // emulator, if any, and not through the judged build's.
    bool helper = false;
    // A signal that the program starts with ignored, as `trap '' PIPE` in a
    // shell leaves it; 0 for none.  Every other signal starts with its
    // default action and unblocked, whatever the test process inherited.
    int ignored_signal = 0;
    // A signal that the program starts with blocked, as a parent that
    // blocked it before starting the program leaves it; 0 for none.
    int blocked_signal = 0;
};

// A program started with pipes on its standard streams, or as Surroundings
// say.  Input is written and output collected in one poll loop, so neither
// side can block the other however much flows.
//
// A program built for another machine than the build machine's is run by
// its build's emulator, as that build's tested-build.txt names it; the
// tests' own helpers by the tests' own build's, as CTest runs the tests
// themselves.  When PROGRAM_LAUNCHER is set in the environment, its
// blank-separated words are put in front of both, so that a checker such
// as valgrind can run it.  A tool is started as it is.
class Child {
  public:
    explicit Child(const std::string& program, const std::vector<std::string>& args = {},
                   Surroundings surroundings = {});
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&&) = delete;
    Child& operator=(Child&&) = delete;
    ~Child();

    // Queues bytes for the program's standard input.
    void send(std::string_view bytes);

    // Runs until the program has taken all queued input out of its pipe, it
    // closes its standard output, or `limit` passes.  Where there is more
    // input to come, the program is then alive and waiting for it, wherever
    // it would end next.
    void await_input_taken(std::chrono::milliseconds limit);

    // The highest resident size the program has had, in KiB, read off
    // /proc: only while it lives, and only once it has surely started,
    // such as after await_input_taken.  Under an emulator the test process
    // is forked rather than shared, and until its copy has called exec,
    // that copy's size is the test process's.
    [[nodiscard]] long peak_kib() const;

    // Runs until the program waits in a read of its standard input, it
    // ends, or `limit` passes.  It reads what the system shows of the program's
    // system call, which is this machine's own: not for an emulated one.
    void await_reading(std::chrono::milliseconds limit) const;

    // Hangs up the terminal, as closing a terminal window does; what the
    // program writes to it after that is no longer collected.
    void hang_up();

    // Runs until standard output holds at least `count` bytes, the program
    // closes it, or `limit` passes; returns all standard output so far.
    std::string output_after(std::size_t count, std::chrono::milliseconds limit);

    // Closes standard input once the queued bytes are written, collects
    // both outputs to their end and reaps the program.  Past `limit` the
    // program is killed.
    Outcome finish(std::chrono::milliseconds limit);

  private:
    using Clock = std::chrono::steady_clock;

    // The program's end of its standard input and output, where the
    // harness makes it: the test process's own ends become members.
    Fd make_input(Input kind);
    Fd make_output(Output kind);
    // One round of the poll loop; false once the deadline has passed.
    bool step(Clock::time_point deadline);
    // The program's process: the leader's job where a leader started it,
    // once it has; otherwise the one started.
    [[nodiscard]] pid_t program_pid() const;
    // The system call the program waits in, as the system shows it: its
    // number and arguments.
    [[nodiscard]] std::string system_call() const;
    // Whether the program has ended, leaving it to be reaped.
    [[nodiscard]] bool ended() const;
    // Empties a standard error that started full, once the program waits
    // for it or has ended.
    void empty_full_error();
    void close_input();
    ssize_t write_input();

    pid_t pid_ = -1;
    Fd in_;
    Fd out_;
    Fd err_;
    Fd held_;                       // the writer of Input::would_block, closed once reaped
    Fd held_out_;                   // the reader of Output::would_block, closed once reaped
    std::size_t error_filler_ = 0;  // the writes that fill a full standard error
    Fd terminal_;                   // the controlling side of a terminal input or output
    bool input_terminal_ = false;
    bool output_terminal_ = false;
    bool closing_ = false;
    bool led_ = false;  // started by a leader, as its job
    std::string pending_;
    std::size_t sent_ = 0;  // how much of pending_ has been written
    Outcome outcome_;
};

// What the harness must leave of the test process as it found it, in
// words: each signal's action, the signals blocked and the file-size limit.
std::string process_state();

// `text` cut behind each line end: what Outcome::err_writes holds where
// every line was written whole, at once.
std::vector<std::string> lines_of(std::string_view text);

// Runs `program` on `input` to its end.
Outcome run(const std::string& program, std::string_view input,
            const std::vector<std::string>& args = {}, Surroundings surroundings = {});

// Runs one of the build machine's tools to its end, with no input.
Outcome run_tool(const std::string& tool, const std::vector<std::string>& args,
                 std::chrono::milliseconds limit = kHangLimit);

#endif
