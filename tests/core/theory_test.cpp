// The theory column: the textbook cases, the bounded lines per admitted
// customer, and lines too large for factorials and powers in doubles.
#include "theory/theory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

// As the statistics step hands them over: rho and a nudged off exactly 1.
Theory_inputs Inputs(double lambda, double mu, int s, int N, int model = 0, int k = 1, int r = 1)
{
    double rho = lambda / (s * mu);
    double a = lambda / mu;
    if (rho == 1) rho = 1.0000001;
    if (a == 1) a = 1.0000001;
    return {lambda, mu, rho, a, s, N, r, k, model};
}

const std::optional<double> absent;

Theory_values Values(std::optional<double> P0, std::optional<double> PB, std::optional<double> C,
                     std::optional<double> Lq, std::optional<double> L, std::optional<double> Wq,
                     std::optional<double> W)
{
    return {P0, PB, C, Lq, L, Wq, W};
}

// Each value present exactly where expected, within tolerance x max(1, |expected|).
void Expect_values(const Theory_values& got, const Theory_values& want, double tolerance)
{
    const auto check = [tolerance](const char* name, const std::optional<double>& g, const std::optional<double>& w) {
        SCOPED_TRACE(name);
        ASSERT_EQ(g.has_value(), w.has_value());
        if (w) {
            EXPECT_NEAR(*g, *w, tolerance * std::max(1.0, std::fabs(*w)));
        }
    };
    check("P0", got.P0, want.P0);
    check("PB", got.PB, want.PB);
    check("C", got.C, want.C);
    check("Lq", got.Lq, want.Lq);
    check("L", got.L, want.L);
    check("Wq", got.Wq, want.Wq);
    check("W", got.W, want.W);
}

// The steady state of M/M/s/N added up state by state in long double, each
// weight a^i / i! (times (a / s)^(i - s) past s) taken from logarithms: a route
// that shares nothing with the recursions under test. N = -1: the geometric
// tail past s in closed form. Bounded lines average times over admitted customers.
Theory_values Summed(double lambda, double mu, int s, int N)
{
    using real = long double;
    const real a = static_cast<double>(lambda / mu);
    const real log_a = std::log(a);
    const real log_ws = s * log_a - std::lgamma(static_cast<real>(s) + 1);
    const auto log_weight = [&](long long i) {
        if (i <= s) return i * log_a - std::lgamma(static_cast<real>(i) + 1);
        return log_ws + (i - s) * (log_a - std::log(static_cast<real>(s)));
    };
    const long long last = N == -1 ? s : N;
    real top = log_weight(0);
    for (long long i = 1; i <= last; ++i) top = std::max(top, log_weight(i));
    real Z = 0, sum_L = 0, sum_Lq = 0;
    for (long long i = 0; i <= last; ++i) {
        const real w = std::exp(log_weight(i) - top);
        Z += w;
        sum_L += i * w;
        if (i > s) sum_Lq += (i - s) * w;
    }
    const real ws = std::exp(log_ws - top);
    if (N == -1) {
        const real r = a / s;
        Z += ws * r / (1 - r);
        sum_L += ws * (s * r / (1 - r) + r / ((1 - r) * (1 - r)));
        sum_Lq += ws * r / ((1 - r) * (1 - r));
        const real L = sum_L / Z, Lq = sum_Lq / Z;
        return Values(double(std::exp(log_weight(0) - top) / Z), absent, double(ws / (1 - r) / Z), double(Lq),
                      double(L), double(Lq / lambda), double(L / lambda));
    }
    const real PB = std::exp(log_weight(N) - top) / Z;
    const real L = sum_L / Z, Lq = sum_Lq / Z;
    const real admitted = lambda * (1 - PB);
    return Values(double(std::exp(log_weight(0) - top) / Z), double(PB), absent, double(Lq), double(L),
                  double(Lq / admitted), double(L / admitted));
}

TEST(Theory, TextbookCases)
{
    const double a = 1.0000001;  // two servers with lambda = mu
    const double rho = a / 2;
    struct Case {
        const char* why;
        Theory_inputs in;
        Theory_values want;
    };
    const Case cases[] = {
        {"M/M/1", Inputs(0.5, 1, 1, -1), Values(0.5, absent, 0.5, 0.5, 1, 1, 2)},
        {"M/D/1", Inputs(0.5, 1, 1, -1, 3), Values(absent, absent, absent, 0.25, 0.75, 0.5, 1.5)},
        {"M/E2/1", Inputs(0.5, 1, 1, -1, 1, 2), Values(absent, absent, absent, 0.375, 0.875, 0.75, 1.75)},
        {"M/M/s with lambda = mu computes with a = 1.0000001", Inputs(1, 1, 2, -1),
         Values((1 - rho) / (1 + rho), absent, 2 * rho * rho / (1 + rho), 2 * rho * rho * rho / (1 - rho * rho),
                2 * rho / (1 - rho * rho), 2 * rho * rho * rho / (1 - rho * rho), 2 * rho / (1 - rho * rho))},
        {"N = s is Erlang B, and nobody waits", Inputs(2, 1, 3, 3),
         Values(3.0 / 19, 4.0 / 19, absent, 0, 30.0 / 19, 0, 1)},
        {"M/M/1/N, N 1: the one admitted customer stays 1 / mu", Inputs(0.5, 1, 1, 1),
         Values(2.0 / 3, 1.0 / 3, absent, 0, 1.0 / 3, 0, 1)},
        {"M/M/1/N, N 5: times per admitted customer", Inputs(0.5, 1, 1, 5),
         Values(32.0 / 63, 1.0 / 63, absent, 26.0 / 63, 19.0 / 21, 26.0 / 31, 57.0 / 31)},
        {"N < s is a loss system on N servers", Inputs(0.5, 0.25, 3, 2), Values(0.2, 0.4, absent, 0, 1.2, 0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Expect_values(Theory(c.in), c.want, 1e-12);
    }
}

TEST(Theory, BoundedLinesCountTimesPerAdmittedCustomer)
{
    const Theory_values one = Theory(Inputs(0.5, 1, 1, 5));
    EXPECT_NEAR(*one.W, 1.8387, 5e-5);
    EXPECT_NEAR(*one.Wq, 0.8387, 5e-5);
    const Theory_values four = Theory(Inputs(0.8, 0.25, 4, 20));
    EXPECT_NEAR(*four.W, 6.6745, 5e-5);
    EXPECT_NEAR(*four.Wq, 2.6745, 5e-5);
    Expect_values(four, Summed(0.8, 0.25, 4, 20), 1e-12);
}

TEST(Theory, CapacityOfZeroOrBelowIsTheUnboundedLine)
{
    for (const int N : {0, -2, -1000}) {
        SCOPED_TRACE(N);
        Expect_values(Theory(Inputs(0.5, 1, 1, N)), Values(0.5, absent, 0.5, 0.5, 1, 1, 2), 0);
        Expect_values(Theory(Inputs(0.8, 0.25, 4, N)), Theory(Inputs(0.8, 0.25, 4, -1)), 0);
    }
}

TEST(Theory, NothingOutsideTheTextbookCases)
{
    struct Case {
        const char* why;
        Theory_inputs in;
    };
    const Case cases[] = {
        {"rho exactly 1, one server", Inputs(1, 1, 1, -1)},
        {"rho exactly 1, three servers", Inputs(3, 1, 3, -1)},
        {"rho exactly 1 with a capacity", Inputs(2, 1, 2, 10)},
        {"rho above 1", Inputs(3, 1, 2, -1)},
        {"rho exactly 1, constant service", Inputs(1, 1, 1, -1, 3)},
        {"rho above 1, Erlang service", Inputs(2, 1, 1, -1, 1, 2)},
        {"Erlang arrivals with exponential service", Inputs(0.5, 1, 1, -1, 0, 1, 2)},
        {"Erlang arrivals of a high order", Inputs(0.5, 1, 2, 10, 0, 1, 7)},
        {"uniform service, one server, no capacity", Inputs(0.5, 1, 1, -1, 2)},
        {"Erlang service with two servers", Inputs(0.5, 1, 2, -1, 1, 2)},
        {"Erlang service with a capacity", Inputs(0.5, 1, 1, 5, 1, 2)},
        {"Erlang service of order 1", Inputs(0.5, 1, 1, -1, 1, 1)},
        {"constant service with a capacity of 0", Inputs(0.5, 1, 1, 0, 3)},
        {"constant service with two servers", Inputs(0.5, 1, 2, -1, 3)},
        {"no servers", {0.5, 1, 0.5, 0.5, 0, -1, 1, 1, 0}},
        {"no arrivals", {0, 1, 0, 0, 1, -1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Expect_values(Theory(c.in), Theory_values{}, 0);
    }
}

// The textbook formulas, transcribed: ordinary lines must show their digits,
// not those of a reformulation that is merely close.
Theory_values Textbook_mms(const Theory_inputs& in)
{
    const double a = in.a, lambda = in.lambda;
    const int s = in.s, N = in.N;
    double F = 1, S = 1;
    for (int i = 1; i <= s - 1; ++i) {
        F = F * i;
        S = S + std::pow(a, i) / F;
    }
    if (N == -1) {
        const double P0 = 1 / (std::pow(a, s) / ((s - a) * F) + S);
        const double C = std::pow(a, s) * P0 / ((s - a) * F);
        const double L = C * a / (s - a) + a;
        return Values(P0, absent, C, L - a, L, (L - a) / lambda, L / lambda);
    }
    double G = 0;
    for (int i = s + 1; i <= N; ++i) G = G + std::pow(a / s, i);
    F = F * s;
    S = S + std::pow(a, s) / F;
    const double P0 = 1 / (std::pow(s, s) * G / F + S);
    double L = 0, E = 1;
    for (int j = 1; j <= s - 1; ++j) {
        E = E * j;
        L = L + std::pow(a, j) * j * P0 / E;
    }
    for (int j = s; j <= N; ++j) L = L + std::pow(a, j) * j * P0 / (std::pow(s, j - s) * F);
    double Lq = 0;
    for (int j = s + 1; j <= N; ++j) Lq = Lq + std::pow(a, j) * (j - s) * P0 / (std::pow(s, j - s) * F);
    const double PB = std::pow(a, N) * P0 / (std::pow(s, N - s) * F);
    return Values(P0, PB, absent, Lq, L, Lq / (lambda * (1 - PB)), L / (lambda * (1 - PB)));
}

Theory_values Textbook_mm1n(const Theory_inputs& in)
{
    const double a = in.a, lambda = in.lambda;
    const int N = in.N;
    const double A = std::pow(a, N);
    const double P0 = (1 - a) / (1 - A * a);
    const double L = a * (1 - (N + 1.0) * A + N * A * a) / ((1 - A * a) * (1 - a));
    const double PB = P0 * A;
    const double Lq = L - (1 - P0);
    return Values(P0, PB, absent, Lq, L, Lq / (lambda * (1 - PB)), L / (lambda * (1 - PB)));
}

TEST(Theory, OrdinaryLinesKeepTheTextbookDigits)
{
    for (const double rho : {0.1, 0.7, 0.95}) {
        for (const int s : {2, 3, 10, 40}) {
            for (const int N : {-1, s, s + 3, 3 * s}) {
                SCOPED_TRACE(std::to_string(rho) + " s " + std::to_string(s) + " N " + std::to_string(N));
                const Theory_inputs in = Inputs(rho * s * 0.25, 0.25, s, N);
                Expect_values(Theory(in), Textbook_mms(in), 0);
            }
        }
        for (const int N : {1, 2, 10, 200}) {
            SCOPED_TRACE(std::to_string(rho) + " M/M/1/N " + std::to_string(N));
            const Theory_inputs in = Inputs(rho * 3, 3, 1, N);
            Expect_values(Theory(in), Textbook_mm1n(in), 0);
        }
    }
}

TEST(Theory, LargeLinesMatchAStateByStateSum)
{
    struct Case {
        const char* why;
        double lambda;
        int s;
        int N;
    };
    const Case cases[] = {
        {"s 144 overflows s^s: the textbook P0 and L are 0", 10, 144, 150},
        {"s 171 overflows s!", 0.95 * 171, 171, -1},
        {"s 172", 0.95 * 172, 172, -1},
        {"s 200, rho 0.9", 180, 200, -1},
        {"s 1000, rho 0.9", 900, 1000, -1},
        {"s 1000, rho 0.9, N 1200", 900, 1000, 1200},
        {"s 1000 on N 500 places: a loss system far past its load", 900, 1000, 500},
        {"s 100000, rho 0.999: waiting is likely", 99900, 100000, -1},
        {"M/M/1/N, a 1 - 1e-8: the closed form cancels", 0.99999999, 1, 5},
        {"M/M/1/N, a 1 - 1e-6, N 3000", 0.999999, 1, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Expect_values(Theory(Inputs(c.lambda, 1, c.s, c.N)), Summed(c.lambda, 1, c.s, c.N), 1e-9);
    }
}

TEST(Theory, HugeCapacityIsTheUnboundedLineToShownPrecision)
{
    struct Case {
        const char* why;
        double lambda;
        int s;
    };
    const Case cases[] = {{"one server", 0.5, 1}, {"two servers", 1.8, 2}, {"1000 servers", 900, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Theory_values bounded = Theory(Inputs(c.lambda, 1, c.s, 2000000000));
        Theory_values unbounded = Theory(Inputs(c.lambda, 1, c.s, -1));
        unbounded.C.reset();
        unbounded.PB = 0;
        Expect_values(bounded, unbounded, 1e-9);
    }
}

TEST(Theory, HugeCapacityNearFullLoad)
{
    // a = 1 - 1e-9 on 2e9 places: the line fills to hundreds of millions. The
    // closed form in long double, where its cancellation still leaves digits.
    using real = long double;
    const double lambda = 0.999999999;
    const int N = 2000000000;
    const real a = lambda;
    const real A = std::pow(a, static_cast<real>(N));
    const real P0 = (1 - a) / (1 - A * a);
    const real L = a / (1 - a) - (N + 1.0L) * A * a / (1 - A * a);
    const real PB = P0 * A;
    const real Lq = L - (1 - P0);
    const real admitted = lambda * (1 - PB);
    const Theory_values want = Values(double(P0), double(PB), absent, double(Lq), double(L), double(Lq / admitted),
                                      double(L / admitted));
    Expect_values(Theory(Inputs(lambda, 1, 1, N)), want, 1e-9);
    EXPECT_GT(*want.L, 6e8);
}

// Every present value finite, probabilities within [0, 1], and the averages in
// order, from the smallest line to the largest a run may have.
void Expect_sound(const Theory_inputs& in)
{
    const Theory_values v = Theory(in);
    if (!(in.rho < 1)) return;  // 1 - 1e-15 may round to 1
    ASSERT_TRUE(v.P0 && v.Lq && v.L && v.Wq && v.W);
    for (const std::optional<double>& x : {v.P0, v.PB, v.C, v.Lq, v.L, v.Wq, v.W}) {
        if (x) {
            EXPECT_TRUE(std::isfinite(*x));
        }
    }
    for (const std::optional<double>& p : {v.P0, v.PB, v.C}) {
        if (p) {
            EXPECT_TRUE(*p >= 0 && *p <= 1) << *p;
        }
    }
    EXPECT_EQ(v.PB.has_value(), in.N >= 1);
    EXPECT_EQ(v.C.has_value(), in.N < 1);
    EXPECT_GE(*v.Lq, -1e-9);
    EXPECT_GE(*v.L, *v.Lq);
    EXPECT_GE(*v.W, *v.Wq);
}

TEST(Theory, EveryValueIsFiniteAndConsistent)
{
    for (const int s : {1, 2, 143, 144, 170, 171, 172, 1000}) {
        for (const double rho : {1e-9, 0.5, 0.999999, 1 - 1e-15}) {
            for (const int N : {-1, 0, 1, s - 1, s, s + 1, 100000, 2000000000}) {
                for (const double mu : {1.0, 1e-6}) {
                    SCOPED_TRACE("s " + std::to_string(s) + " rho " + std::to_string(rho) + " N " + std::to_string(N)
                                 + " mu " + std::to_string(mu));
                    Expect_sound(Inputs(rho * s * mu, mu, s, N));
                }
            }
        }
    }
    // The most servers a run can have.
    const int s = 7456540;
    for (const double rho : {1e-9, 0.5, 0.999999}) {
        for (const int N : {-1, 2000000000}) {
            SCOPED_TRACE("s " + std::to_string(s) + " rho " + std::to_string(rho) + " N " + std::to_string(N));
            Expect_sound(Inputs(rho * s, 1, s, N));
        }
    }
}

}  // namespace
