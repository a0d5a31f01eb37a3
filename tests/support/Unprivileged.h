#pragma once

#include <functional>
#include <optional>
#include <sys/types.h>

namespace tessarel::testing {

// Runs body in a child process, for what changes the whole process (the umask, a
// user, a system call filter), and gives its return value: 128 and the signal for a
// crash. The body uses no test assertions: its failures show only through that value.
int RunInChild(const std::function<int()>& body);

struct User {
    uid_t uid;
    gid_t gid;
};

// Whom RunUnprivileged runs as: the user running the tests, or nobody for root, who
// would otherwise read and write past every permission.
User UnprivilegedUser();

// RunInChild as UnprivilegedUser(); nullopt when root could not become that user.
std::optional<int> RunUnprivileged(const std::function<int()>& body);

} // namespace tessarel::testing
