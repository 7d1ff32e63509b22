// The processes that a child started and that outlived it, wherever they went: those of its
// session (whatever process groups they made), those below them, and, since kelvorin is the
// subreaper of what it starts, orphans handed to kelvorin that made sessions of their own. Found
// in /proc without allocating, so that the handlers of the signals that end kelvorin can use it
// too.
#pragma once

#include <sys/types.h>

namespace terminal {

// Makes this process the one that orphans of its children are handed to, not init, so that
// none is lost from sight. Once per process.
void BecomeSubreaper();

// Sends `signal` to every living process of the child whose session is `session` (and SIGCONT,
// so that a stopped one hears it), reaping those that are this process's own children and have
// ended (the child itself excepted). Returns how many were signalled; signal 0 only counts them.
// Async-signal-safe.
int SignalStrays(pid_t session, int signal);

}  // namespace terminal
