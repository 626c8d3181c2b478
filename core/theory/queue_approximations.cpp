#include "theory/queue_approximations.h"

#include "theory/theory.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// M/M/s with the same rates, unbounded or with the capacity N, from the
// textbook's own stable path.
Theory_values Markov_values(const Queue_model& q, int N)
{
    const double mu = 1 / q.mean;
    const double a = q.Offered();
    return Theory({q.lambda, mu, a / q.s, a, q.s, N, 1, 1, 0});
}

}  // namespace

Queue_solution Allen_cunneen(const Queue_model& q)
{
    const Theory_values markov = Markov_values(q, -1);
    const double variability = (q.ca2 + q.cs2) / 2;
    Queue_solution x{};
    x.Lq = markov.Lq.value_or(0) * variability;
    x.L = x.Lq + q.Offered();
    x.P0 = q.s == 1 ? 1 - q.Rho() : markov.P0.value_or(0);
    x.C = q.s == 1 ? q.Rho() : markov.C.value_or(0);
    return x;
}

Queue_solution Bounded_two_moment(const Queue_model& q)
{
    const double a = q.Offered();
    const double rho = q.Rho();
    const double ratio = std::pow(rho, (1 + rho) / (rho * q.ca2 + q.cs2));
    const int busy_most = std::min(q.s, q.N);
    // Logarithms of the weights: a^n / n! and then w_s ratio^j overflow long before N.
    std::vector<double> log_weight(static_cast<size_t>(q.N) + 1);
    for (int n = 0; n <= q.N; ++n)
        log_weight[n] = n <= busy_most ? n * std::log(a) - std::lgamma(n + 1.0)
                                       : log_weight[busy_most] + (n - busy_most) * std::log(ratio);
    const double top = *std::max_element(log_weight.begin(), log_weight.end());
    double total = 0;
    for (double w : log_weight) total += std::exp(w - top);
    Queue_solution x{0, 0, 0, 0, 0.0};
    for (int n = 0; n <= q.N; ++n) {
        const double p = std::exp(log_weight[n] - top) / total;
        if (n == 0) x.P0 = p;
        if (n >= q.s) x.C += p;
        x.L += n * p;
        x.Lq += std::max(n - q.s, 0) * p;
        if (n == q.N) x.PB = p;
    }
    return x;
}
