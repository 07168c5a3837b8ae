// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// A stand-in for a shell with job control: started as the leader of a new
// session whose controlling terminal is its standard input or output, it
// starts its arguments as a foreground job, in a process group of its own,
// waits for the job and ends as the job ended.  A hang-up of the terminal
// signals only the session's leader, which ignores it and passes nothing
// on to its job while the job runs, so that what the job does about the
// hang-up is all its own; with --pass-hangup it passes the SIGHUP on to
// the job, with a SIGCONT, as an interactive shell does as it ends, so
// that the two race as they do under a real shell.
//
//   job_leader [--pass-hangup] PROGRAM [ARGUMENT...]

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile pid_t job_group = 0;

void pass_hangup(int /*signal*/) {
    kill(-job_group, SIGHUP);
    kill(-job_group, SIGCONT);
}

}  // namespace

int main(int argc, char** argv) {
    const bool passes = argc > 1 && std::strcmp(argv[1], "--pass-hangup") == 0;
    if (passes) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fputs("usage: job_leader [--pass-hangup] PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int terminal = isatty(STDIN_FILENO) != 0 ? STDIN_FILENO : STDOUT_FILENO;
    std::signal(SIGHUP, SIG_IGN);
    // The job waits until it is the terminal's foreground, which only the
    // leader, in the foreground still, can make it without being stopped.
    std::array<int, 2> ready{};
    if (pipe(ready.data()) != 0) {
        std::perror("job_leader: pipe");
        return 2;
    }
    const pid_t job = fork();
    if (job < 0) {
        std::perror("job_leader: fork");
        return 2;
    }
    if (job == 0) {
        close(ready[1]);
        char go = 0;
        if (read(ready[0], &go, 1) != 1) {
            _exit(2);
        }
        close(ready[0]);
        std::signal(SIGHUP, SIG_DFL);
        execvp(argv[1], argv + 1);
        std::perror("job_leader: exec");
        _exit(127);
    }
    close(ready[0]);
    if (setpgid(job, job) != 0 || tcsetpgrp(terminal, job) != 0 || write(ready[1], "", 1) != 1) {
        std::perror("job_leader: starting the job");
        kill(job, SIGKILL);
        return 2;
    }
    close(ready[1]);
    if (passes) {
        job_group = job;
        std::signal(SIGHUP, pass_hangup);
    }
    int status = 0;
    while (waitpid(job, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("job_leader: waitpid");
            return 2;
        }
    }
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
