// What queueing theory predicts for the textbook cases of a run.
#pragma once
#include <optional>

struct Theory_values {
    std::optional<double> P0;  // probability that the system is empty
    std::optional<double> PB;  // probability that an arrival is lost
    std::optional<double> C;   // probability that all servers are busy
    std::optional<double> Lq;  // mean number waiting
    std::optional<double> L;   // mean number in the system
    std::optional<double> Wq;  // mean waiting time, in t
    std::optional<double> W;   // mean time in the system, in t
};

struct Theory_inputs {
    double lambda;  // arrival rate
    double mu;      // service rate of one server
    double rho;     // lambda / (s mu), 1.0000001 where it came out as 1
    double a;       // lambda / mu, 1.0000001 where it came out as 1
    int s;          // servers
    int N;          // capacity in customers; -1 = unbounded
    int r;          // order of the Erlang arrivals, 1 = Poisson
    int k;          // order of the Erlang service
    int model;      // 0 exponential, 1 Erlang, 2 uniform, 3 constant
    double t_min = 0;  // uniform service: the shortest time (extended theory only)
    double t_max = 0;  // uniform service: the longest time
};

// M/M/1, M/M/1/N, M/M/s, M/M/s/N, M/Ek/1 and M/D/1 with r = 1 and rho < 1;
// every other model gets no value. An M/M line with a capacity of 0 or below
// turns nobody away and gets the unbounded line's values; a bounded one gives
// W and Wq per admitted customer, and with N < s is a loss system on N servers.
// At most O(s) work for any s and N. Never throws; every value returned is
// finite, and one that cannot be computed is left absent.
Theory_values Theory(const Theory_inputs& in);
