// SIGINT and SIGTERM ask the run or batch in progress to stop.
#pragma once

// Installs handlers that only set the stop request (stop_request.h); the run
// or batch then ends at its next poll (within milliseconds, however long its
// draws) and tavrel-sim exits with status 130. A second signal, SIGINT or
// SIGTERM whichever came first, finds the default action back and ends the
// process at once.
void Stop_on_interrupt();

// Exit status of a run or batch ended by an interrupt: 128 + SIGINT, as shells report it.
inline constexpr int interrupted_status = 130;
