#include "subprocess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::array<int, 2> make_pipe() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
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

// Moves what is readable on `fd` into `sink`; closes `fd` at its end.
void drain(int& fd, std::string& sink) {
    std::array<char, 65536> chunk{};
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got > 0) {
        sink.append(chunk.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        close_fd(fd);
    }
}

}  // namespace

Child::Child(const std::string& program, const std::vector<std::string>& args) {
    // The test process must survive a program that exits before taking all
    // of its input; the program itself gets the default action back below.
    std::signal(SIGPIPE, SIG_IGN);

    auto input = make_pipe();
    auto output = make_pipe();
    auto error = make_pipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const int spawned =
        posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(input[0]);
    close(output[1]);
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
        fail("posix_spawn " + program);
    }
    fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
}

Child::~Child() {
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void Child::send(std::string_view bytes) { pending_.append(bytes); }

void Child::close_input() {
    pending_.clear();
    close_fd(in_);
}

bool Child::step(Clock::time_point deadline) {
    if (closing_ && pending_.empty()) {
        close_fd(in_);
    }
    std::array<pollfd, 3> watched{{
        {pending_.empty() ? -1 : in_, POLLOUT, 0},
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
        const ssize_t put = write(in_, pending_.data(), pending_.size());
        if (put >= 0) {
            pending_.erase(0, static_cast<std::size_t>(put));
        } else if (errno != EAGAIN && errno != EINTR) {
            close_input();  // the program stopped reading; the rest is not wanted
        }
    }
    if (watched[1].revents != 0) {
        drain(out_, outcome_.out);
    }
    if (watched[2].revents != 0) {
        drain(err_, outcome_.err);
    }
    return true;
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
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    pid_ = -1;
    outcome_.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome_;
}

Outcome run(const std::string& program, std::string_view input,
            const std::vector<std::string>& args) {
    Child child(program, args);
    child.send(input);
    return child.finish(std::chrono::seconds(10));
}
