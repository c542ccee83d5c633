#include "posixprogramstart.h"

#include "common/failure.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char **environ;

namespace lettrino {

namespace {

[[noreturn]] void fail(const std::string &path, int error)
{
    throw Failure("无法启动程序 " + path + "：" + std::strerror(error));
}

// Only async-signal-safe calls may follow a fork in a process that has other threads.
void reportError(int fd, int error)
{
    while (::write(fd, &error, sizeof error) < 0 && errno == EINTR) { }
}

} // namespace

void PosixProgramStart::start(const std::string &path)
{
    // A path with a NUL in it would name a shorter path than the one given.
    if (path.empty() || path.find('\0') != std::string::npos)
        fail(path, ENOENT);

    // Everything the children use is made before forking.
    std::vector<char> file(path.begin(), path.end());
    file.push_back('\0');
    char *arguments[] = {file.data(), nullptr};

    // The program reports a failed exec through this pipe; a successful exec closes it.
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        fail(path, errno);

    // Two forks, so that the program is not our child: nothing has to wait for it, and
    // it leaves no zombie when it ends.
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(errors[0]);
        ::close(errors[1]);
        fail(path, error);
    }
    if (child == 0) {
        ::close(errors[0]);
        const pid_t program = ::fork();
        if (program == 0) {
            ::setsid();
            ::execve(file.data(), arguments, environ);
            reportError(errors[1], errno);
            ::_exit(127);
        }
        if (program < 0)
            reportError(errors[1], errno);
        ::_exit(0);
    }

    ::close(errors[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(errors[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    const int readError = errno;
    ::close(errors[0]);
    if (got < 0)
        fail(path, readError);
    if (got > 0)
        fail(path, error);
}

} // namespace lettrino
