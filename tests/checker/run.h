// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_CHECKER_RUN_H
#define KORVAX_TESTS_CHECKER_RUN_H

// Runs the built korvax-check as a child process and collects what it
// writes and how it ends.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace checkertest {

struct Result {
    int status = -1;      // the exit status; -1 when killed by a signal
    int signal = 0;       // the signal that ended it, if any
    bool timedOut = false;
    std::string out;
    std::string err;
};

// The argument vector for execv: program, then args; store holds the
// strings it points into.
inline std::vector<char *> Argv(const std::string &program, const std::vector<std::string> &args,
                                std::vector<std::string> &store)
{
    store.assign(1, program);
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Waits for the child and records how it ended.
inline void Wait(pid_t pid, Result &result)
{
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        result.signal = WTERMSIG(wstatus);
}

// Runs program with args in the working directory cwd (the current one when
// empty). A child still running after timeoutSeconds is killed. inChild, when
// given, runs in the child just before the program starts (to set limits,
// the environment or the user).
inline Result Run(const std::string &program, const std::vector<std::string> &args,
                  const std::string &cwd = std::string(), int timeoutSeconds = 120,
                  const std::function<void()> &inChild = {})
{
    Result result;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return result;
    std::vector<std::string> argvStore;
    std::vector<char *> argv = Argv(program, args, argvStore);

    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(outPipe[1]);
        close(errPipe[0]);
        close(errPipe[1]);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, 0);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(127);
        if (inChild)
            inChild();
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }

    const std::time_t deadline = std::time(nullptr) + timeoutSeconds;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string *sinks[2] = {&result.out, &result.err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        int ready = poll(fds, 2, 1000);
        if (ready < 0 && errno != EINTR)
            break;
        if (std::time(nullptr) > deadline) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto &fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    Wait(pid, result);
    return result;
}

// Runs program with args in cwd with standard error on a pseudo-terminal
// (raw, so the bytes arrive as written) and standard output on /dev/null,
// or on the terminal too; err is what reached the terminal.
inline Result RunOnTerminal(const std::string &program, const std::vector<std::string> &args,
                            const std::string &cwd, bool outputToo = false)
{
    Result result;
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return result;
    termios raw;
    if (tcgetattr(slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
    }
    std::vector<std::string> argvStore;
    std::vector<char *> argv = Argv(program, args, argvStore);

    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        dup2(slave, 2);
        close(slave);
        if (outputToo)
            dup2(2, 1);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            if (!outputToo)
                dup2(devnull, 1);
        }
        if (chdir(cwd.c_str()) != 0)
            _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(slave);
    if (pid < 0) {
        close(master);
        return result;
    }
    // The terminal reports end of file as EIO once the child has closed it.
    char buffer[4096];
    for (;;) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0)
            result.err.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(master);
    Wait(pid, result);
    return result;
}

} // namespace checkertest

#endif
