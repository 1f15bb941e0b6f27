/*
 * Makes sure an X display exists, starting an Xvfb child process if DISPLAY is unset or empty. The
 * child reports its display number through a pipe, and the constructor then publishes it in
 * DISPLAY, so the object must exist before anything connects to X.
 */
#include "engine/render/VirtualDisplay.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

namespace eng {

VirtualDisplay::VirtualDisplay(int width, int height) {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
        ok_ = true;
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    // With the parent's write end closed, read sees end of file as soon as the child dies.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = "fork failed";
        return;
    }
    std::string number;
    // The 10 second limit applies to each wait for a character, not to the whole start.
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start (is the xvfb package installed?)";
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // Keeps the destructor from signalling a process that has already been reaped.
        pid_ = -1;
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    if (!std::getenv("LIBGL_ALWAYS_SOFTWARE")) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ok_ = true;
}

VirtualDisplay::~VirtualDisplay() {
    // Holds only if this object started Xvfb, so a display that was already there is left alone.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("DISPLAY");
    }
}

}  // namespace eng
