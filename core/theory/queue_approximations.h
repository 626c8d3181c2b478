// Two-moment approximations for queues no exact method here covers: they
// use only the means and squared coefficients of variation of the gaps and
// of the service times.
#pragma once
#include "theory/queue_model.h"

// G/G/s, unbounded, rho < 1: Allen and Cunneen's correction of M/M/s, the
// mean wait Wq(M/M/s) (ca^2 + cs^2) / 2. P0 and C are M/M/s's (exact for
// one server: 1 - rho and rho).
Queue_solution Allen_cunneen(const Queue_model& q);

// G/G/s/N: a birth-death chain with M/M/s's weights up to s busy servers
// and, above, a ratio rho^((1 + rho) / (rho ca^2 + cs^2)) between successive
// waiting lines: the decay of the diffusion approximation of the line,
// scaled so that it is rho (M/M/s/N exactly) when ca^2 = cs^2 = 1.
// PB is the share of time the system is full.
Queue_solution Bounded_two_moment(const Queue_model& q);
