/*
 * Hands a web address to the desktop's link handler, or to a new tab in the web build, and reports
 * whether that worked. Links::open filters the address, records it, and then checks the on/off
 * switch. On the desktop it next looks for a session and forks twice: the middle process exits at
 * once and is reaped, while the grandchild turns into the launcher. A pipe carries back the error
 * of a failed exec, so the caller waits for the launch but not for the handler to finish.
 */
#include "platform/sys/Links.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/PageLinks.h"
#endif

namespace sg {

namespace {

std::string& launcherOverride() {
    static std::string path;
    return path;
}
bool g_enabled = true;
std::string& lastAccepted() {
    static std::string link;
    return link;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool hasDesktopSession() {
    // A variable that is set but empty counts as no session.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Runs in the grandchild between fork and exec: only async-signal-safe calls from here on.
[[noreturn]] void execLauncher(const char* program, char* const argv[], int errorPipe) {
    int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        // Standard output belongs to the scenario driver; the handler's chatter goes nowhere.
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        // If a standard descriptor was closed, open may have returned that very number, and
        // closing it would undo the redirection.
        if (devNull > STDERR_FILENO) ::close(devNull);
    }
    ::execvp(program, argv);
    // execvp returns only when it fails; errno is copied before the write can change it.
    int err = errno;
    ssize_t ignored = ::write(errorPipe, &err, sizeof err);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

bool Links::isAcceptable(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty()) return false;
    for (char ch : url) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall below 0x20;
        // the cast makes it 195, so it passes.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

void Links::setLauncherForTests(std::string path) {
    launcherOverride() = std::move(path);
}

void Links::setEnabled(bool enabled) {
    g_enabled = enabled;
}

const std::string& Links::lastLink() {
    return lastAccepted();
}

bool Links::open(std::string_view url) {
    if (!isAcceptable(url)) {
        log::warn("links: refused to open a link that is not a plain http(s) address");
        return false;
    }
    // Recorded before the checks that follow, so lastLink also gives an accepted link that was
    // then not opened; a refused one leaves it unchanged.
    lastAccepted() = std::string(url);
    if (!g_enabled) {
        log::info("links: opening links is off in this run: " + std::string(url));
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // In the page: a new tab, which gets no hold on the game's page (noopener).
    (void)hasDesktopSession;
    (void)execLauncher;
    return pagelinks::openTab(url);
#else
    const std::string& override = launcherOverride();
    if (override.empty() && !hasDesktopSession()) {
        log::info("links: no desktop session, not opening " + std::string(url));
        return false;
    }
    // Everything the child needs is made before the fork.
    std::string program = override.empty() ? std::string("xdg-open") : override;
    std::string arg(url);
    // No shell is involved, so characters such as '&' in the address reach the handler as they
    // are, in one argument.
    char* argv[] = {program.data(), arg.data(), nullptr};

    int pipeFds[2];
    // Without O_CLOEXEC the running handler would hold the write end open, and the read below
    // would block until it exits.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        log::error(std::string("links: pipe failed: ") + std::strerror(errno));
        return false;
    }
    pid_t child = ::fork();
    if (child < 0) {
        log::error(std::string("links: fork failed: ") + std::strerror(errno));
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        // The middle process leaves at once, so the handler is adopted by init and never
        // lingers as our zombie.
        ::close(pipeFds[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) execLauncher(program.c_str(), argv, pipeFds[1]);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; otherwise it carries the exec error.
    int execError = 0;
    ssize_t got;
    do {
        got = ::read(pipeFds[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    // A failed second fork also closes the pipe with nothing in it, just as a successful exec
    // does; the middle process's exit status 1 tells them apart.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log::error("links: could not start the link handler");
        return false;
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
        log::error("links: could not run " + program + ": " + std::strerror(execError));
        return false;
    }
    return true;
#endif
}

}  // namespace sg
