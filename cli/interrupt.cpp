#include "interrupt.h"

#include "base/stop_request.h"

#include <csignal>

namespace {

extern "C" void On_interrupt(int)
{
    Request_stop();  // a lock-free atomic store: safe in a signal handler
    // A second signal of either kind ends the process at once: both take
    // their default action back (sigaction is safe in a handler). Should the
    // stop not be seen (a write blocked on a full pipe), that still ends it.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGINT, &default_action, nullptr);
    sigaction(SIGTERM, &default_action, nullptr);
}

}  // namespace

void Stop_on_interrupt()
{
    struct sigaction action {};
    action.sa_handler = On_interrupt;
    sigemptyset(&action.sa_mask);
    // Either signal blocks the other while the handler runs, so that the
    // first one always resets both.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
