/*
 * Runs a body in a forked child and returns its exit status, or 128 plus the signal number when a
 * signal killed it, and -1 when fork or waitpid fails. RunUnprivileged drops root in the child
 * first and reserves status 125 for a failed switch.
 */
#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessarel::testing {

int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

User UnprivilegedUser() {
    if (::geteuid() != 0) {
        return {::geteuid(), ::getegid()};
    }
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr ? User{nobody->pw_uid, nobody->pw_gid} : User{65534, 65534};
}

std::optional<int> RunUnprivileged(const std::function<int()>& body) {
    constexpr int kCannotSwitch = 125;
    const User user = UnprivilegedUser();
    const int status = RunInChild([&] {
        // Supplementary groups and the group id change first, since after setuid the process could
        // no longer change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            return kCannotSwitch;
        }
        return body();
    });
    return status == kCannotSwitch ? std::nullopt : std::optional<int>(status);
}

} // namespace tessarel::testing
