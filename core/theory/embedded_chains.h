// Queues with Poisson arrivals solved through a chain embedded at chosen
// instants: M/D/s at multiples of the service time, M/G/1/N at departures.
#pragma once
#include "theory/queue_model.h"

#include <vector>

// M/D/s, unbounded, rho < 1 (service 3, r 1). The number in the system at
// t, t + D, ... follows Q' = max(Q - s, 0) + A with A Poisson of mean lambda D,
// and at any such t is distributed as at an arbitrary time. The chain is cut
// where its geometric tail falls below 4e-18; too large when its states times
// the square of its band (s + the arrivals a service may bring) pass max_work.
Solver_outcome Solve_md_s(const Queue_model& q, double max_work);

// M/G/1/N (r 1, s 1, N >= 1) for Erlang, uniform or constant service: the
// number left behind by a departure, through the level-crossing recursion
// (only sums of positive terms), then the time averages of M/G/1/N. Too large
// beyond max_capacity.
Solver_outcome Solve_mg1n(const Queue_model& q, double max_capacity);

// P(j arrivals of a Poisson stream of rate lambda during one service), j = 0, 1, ...
// up to where the rest is below 1e-17 (at least up to `at_least`).
std::vector<double> Arrivals_during_service(const Queue_model& q, int at_least);
