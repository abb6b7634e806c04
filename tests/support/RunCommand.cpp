/*
 * Runs a program as a child process with posix_spawnp and collects its output. ChildEnvironment
 * derives the child's environment, Pointers makes the null-ended arrays spawn needs, and
 * RunCommand reads stdout and stderr through pipes with poll until both close or the deadline
 * passes, then waits for the child and kills it at the deadline. WriteSampleLogs runs the sample
 * generator from the test binary's folder, and ShellQuote makes one single-quoted shell word.
 */
#include "support/RunCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>

extern char** environ;

namespace testsupport {

namespace {

// This process's environment with the changes of the options, as "NAME=value" lines.
std::vector<std::string> ChildEnvironment(const stRUNOPTIONS& options) {
    // The map sorts by name and keeps one value per name, so a later duplicate in environ wins;
    // entries without '=' are dropped.
    std::map<std::string, std::string> vars;
    for (char** pp = environ; *pp; ++pp) {
        const std::string strLine = *pp;
        const size_t nEq = strLine.find('=');
        if (nEq != std::string::npos) vars[strLine.substr(0, nEq)] = strLine.substr(nEq + 1);
    }
    for (const std::string& strName : options.unsetEnv) vars.erase(strName);
    // Setting comes after unsetting, so a name in both lists ends up set.
    for (const auto& [strName, strValue] : options.setEnv) vars[strName] = strValue;
    std::vector<std::string> lines;
    for (const auto& [strName, strValue] : vars) lines.push_back(strName + "=" + strValue);
    return lines;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    // The pointers point into the strings' own buffers, so the strings must outlive the array and
    // stay unresized while it is used.
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

stRUNRESULT RunCommand(const std::vector<std::string>& argv, const stRUNOPTIONS& options) {
    stRUNRESULT result;
    // An empty argv returns the default result without running anything.
    if (argv.empty()) return result;
    int outPipe[2], errPipe[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 copies onto its stdout and stderr
    // do not carry the flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin comes from /dev/null, so a child that reads input gets end of file at once.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.strStdoutTo.empty())
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.strStdoutTo.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The folder is changed after the output file is opened, so that a relative name means this
    // process's folder.
    if (!options.strCwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.strCwd.c_str());

    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChildEnvironment(options);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    const int nSpawn = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends close right after the spawn, so reads see end of file once the child
    // closes or exits.
    close(outPipe[1]);
    close(errPipe[1]);
    if (nSpawn != 0) {
        // posix_spawnp returns its error number rather than setting errno, hence strerror(nSpawn).
        result.strErr = args[0] + ": " + std::strerror(nSpawn);
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }

    // Both pipes are read as they fill, so that a program that writes much never blocks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.nTimeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* targets[2] = {&result.strOut, &result.strErr};
    int nOpen = 2;
    while (nOpen > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.bTimedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        const int nReady = poll(fds, 2, static_cast<int>(left.count()));
        if (nReady < 0 && errno == EINTR) continue;
        if (nReady < 0) break;
        for (int i = 0; i < 2; ++i) {
            // Closed pipes get fd -1, which poll skips; at hang-up revents is set and read returns
            // 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                targets[i]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --nOpen;
            }
        }
    }
    // After a timeout or a poll error, the read ends still open are closed here.
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);

    // A program may close its output and still run: it gets the rest of its time, then ends.
    int nWait = 0;
    for (;;) {
        // After a kill the wait blocks until the child is reaped; otherwise it checks every 10 ms
        // until the deadline.
        const pid_t nDone = waitpid(pid, &nWait, result.bTimedOut ? 0 : WNOHANG);
        if (nDone == pid || (nDone < 0 && errno != EINTR)) break;
        if (nDone == 0 && std::chrono::steady_clock::now() >= deadline) {
            result.bTimedOut = true;
            kill(pid, SIGKILL);
        } else if (nDone == 0) {
            usleep(10000);
        }
    }
    // nStatus is set only for a normal exit within the time; death by a signal leaves its initial
    // value.
    if (!result.bTimedOut && WIFEXITED(nWait)) result.nStatus = WEXITSTATUS(nWait);
    return result;
}

std::string ProgramPath(const std::string& strName) {
    // /proc/self/exe resolves to the running test binary on Linux, so the program is looked up in
    // the same folder.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / strName).string();
}

stRUNRESULT WriteSampleLogs(const std::string& strFolder, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ProgramPath("lumetra-sample"), "--out", strFolder};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv);
}

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    // Each quote becomes '\'' to close the word, add an escaped quote and reopen it: it's gives
    // 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace testsupport
