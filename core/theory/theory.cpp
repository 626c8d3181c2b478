// The theory column: the textbook formulas of each case, and a numerically
// stable evaluation of the same quantities for lines where they break down.
#include "theory/theory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int unbounded = -1;

enum class Kind { none, mm1, mm1n, mms, mmsn, mek1, md1 };

struct Line {
    Kind kind;
    int capacity;  // most customers in the system, or unbounded
};

// The textbook case a run is, if any, with the capacity it really has.
Line Line_of(const Theory_inputs& in)
{
    const Line none{Kind::none, unbounded};
    // Rates that are not positive finite numbers have no steady state to show.
    const bool rates_usable = in.lambda > 0 && in.mu > 0 && in.a > 0 && std::isfinite(in.lambda)
                              && std::isfinite(in.mu) && std::isfinite(in.a);
    if (!rates_usable || in.s < 1 || in.r != 1 || !(in.rho < 1)) return none;
    if (in.model == 0) {
        // A capacity of 0 or below (only a batch sweep makes one) turns nobody
        // away, so the line is the unbounded one.
        const int capacity = in.N >= 1 ? in.N : unbounded;
        if (in.s == 1) return {capacity == unbounded ? Kind::mm1 : Kind::mm1n, capacity};
        return {capacity == unbounded ? Kind::mms : Kind::mmsn, capacity};
    }
    // Erlang and constant service only on one server with no capacity at all.
    if (in.s != 1 || in.N != unbounded) return none;
    if (in.model == 1 && in.k >= 2) return {Kind::mek1, unbounded};
    if (in.model == 3) return {Kind::md1, unbounded};
    return none;
}

// A bounded line's measured W and Wq average over the customers it admits, so
// its theory divides by the admitted rate lambda (1 - PB), not the offered one.
void Set_admitted_times(Theory_values& v, double lambda)
{
    const double admitted_rate = lambda * (1 - *v.PB);
    v.W = *v.L / admitted_rate;
    v.Wq = *v.Lq / admitted_rate;
}

// ---- The textbook formulas, term by term; each power is std::pow on doubles.

Theory_values Textbook_mm1(const Theory_inputs& in)
{
    const double a = in.a;
    Theory_values v;
    v.P0 = 1 - a;
    v.C = in.rho;
    const double L = a / (1 - a);
    v.L = L;
    v.Lq = L * a;
    const double W = 1 / (in.mu - in.lambda);
    v.W = W;
    v.Wq = W * a;
    return v;
}

Theory_values Textbook_mm1n(const Theory_inputs& in, int capacity)
{
    const double a = in.a;
    const double n = capacity;  // as a double: N + 1 must not wrap at the int limit
    const double A = std::pow(a, n);
    const double P0 = (1 - a) / (1 - A * a);
    const double L = a * (1 - (n + 1) * A + n * A * a) / ((1 - A * a) * (1 - a));
    Theory_values v;
    v.P0 = P0;
    v.L = L;
    v.Lq = L - (1 - P0);
    v.PB = P0 * A;
    Set_admitted_times(v, in.lambda);
    return v;
}

Theory_values Textbook_mms(const Theory_inputs& in)
{
    const double a = in.a;
    const double s = in.s;
    double F = 1;
    double S = 1;
    for (int i = 1; i <= in.s - 1; ++i) {
        F = F * i;
        S = S + std::pow(a, i) / F;
    }
    const double D = std::pow(a, s) / ((s - a) * F);
    const double P0 = 1 / (D + S);
    const double C = std::pow(a, s) * P0 / ((s - a) * F);
    const double L = C * a / (s - a) + a;
    Theory_values v;
    v.P0 = P0;
    v.C = C;
    v.L = L;
    v.Lq = L - a;
    v.W = L / in.lambda;
    v.Wq = (L - a) / in.lambda;
    return v;
}

// N >= s.
Theory_values Textbook_mmsn(const Theory_inputs& in, int N)
{
    const double a = in.a;
    const int s = in.s;
    const double s_d = s;
    double F = 1;
    double S = 1;
    for (int i = 1; i <= s - 1; ++i) {
        F = F * i;
        S = S + std::pow(a, i) / F;
    }
    double G = 0;
    for (int i = s + 1; i <= N; ++i) G = G + std::pow(a / s_d, i);
    F = F * s_d;
    S = S + std::pow(a, s_d) / F;
    const double P0 = 1 / (std::pow(s_d, s_d) * G / F + S);
    double L = 0;
    double E = 1;
    for (int j = 1; j <= s - 1; ++j) {
        E = E * j;
        L = L + std::pow(a, j) * j * P0 / E;
    }
    for (int j = s; j <= N; ++j) L = L + std::pow(a, j) * j * P0 / (std::pow(s_d, j - s) * F);
    double Lq = 0;
    for (int j = s + 1; j <= N; ++j) Lq = Lq + std::pow(a, j) * (j - s) * P0 / (std::pow(s_d, j - s) * F);
    Theory_values v;
    v.P0 = P0;
    v.L = L;
    v.Lq = Lq;
    v.PB = std::pow(a, N) * P0 / (std::pow(s_d, N - s) * F);
    Set_admitted_times(v, in.lambda);
    return v;
}

// 1 <= N < s: only N servers can ever be busy and nobody waits, so the line is
// an Erlang loss system on N servers.
Theory_values Textbook_loss(const Theory_inputs& in, int N)
{
    const double a = in.a;
    double F = 1;
    double S = 1;
    for (int i = 1; i <= N; ++i) {
        F = F * i;
        S = S + std::pow(a, i) / F;
    }
    const double P0 = 1 / S;
    double L = 0;
    double E = 1;
    for (int i = 1; i <= N; ++i) {
        E = E * i;
        L = L + i * P0 * std::pow(a, i) / E;
    }
    Theory_values v;
    v.P0 = P0;
    v.L = L;
    v.Lq = 0.0;
    v.PB = P0 * std::pow(a, N) / F;
    Set_admitted_times(v, in.lambda);
    return v;
}

Theory_values Textbook_mek1(const Theory_inputs& in)
{
    const double k = in.k;
    const double Lq = (k + 1) * std::pow(in.lambda, 2.0) / (2 * k * in.mu * (in.mu - in.lambda));
    Theory_values v;
    v.Lq = Lq;
    v.L = Lq + in.a;
    v.Wq = Lq / in.lambda;
    v.W = 1 / in.mu + Lq / in.lambda;
    return v;
}

Theory_values Textbook_md1(const Theory_inputs& in)
{
    const double a = in.a;
    const double L = (2 - a) * a / ((1 - a) * 2);
    const double W = L / (a * in.mu);
    Theory_values v;
    v.L = L;
    v.Lq = L * a / (2 - a);
    v.W = W;
    v.Wq = W * a / (2 - a);
    return v;
}

// ---- The stable evaluation: the same quantities without factorials or large
// powers, in O(s) whatever N.

// The first m + 1 states of an M/M/s line weigh w_i = a^i / i!, a sum that
// overflows long before m does. b = w_m / (w_0 + ... + w_m) is Erlang B on m
// servers, whose recursion only ever shrinks numbers.
struct Head {
    double b;          // Erlang B
    double one_minus;  // 1 - b, from the recursion itself (b may be within an ulp of 1)
    double log_sum;    // log (w_0 + ... + w_m), added up in a compensated sum
};

Head Erlang_b(double a, int m)
{
    // Past this log the empty probability e^-log_sum is below the smallest double.
    constexpr double log_sum_beyond_doubles = 800;
    Head h{1, 0, 0};
    double carry = 0;
    for (int i = 1; i <= m && h.b > 0; ++i) {
        const double growth = a * h.b / i;  // w_i over the sum up to w_{i-1}
        h.b = growth / (1 + growth);
        h.one_minus = 1 / (1 + growth);
        if (h.log_sum < log_sum_beyond_doubles) {
            const double term = std::log1p(growth) - carry;
            const double sum = h.log_sum + term;
            carry = (sum - h.log_sum) - term;
            h.log_sum = sum;
        }
    }
    if (h.b == 0) h.one_minus = 1;
    return h;
}

// The states beyond s servers weigh w_s r^j with r = a / s, j = 1 ... n waiting.
struct Tail {
    double g0;   // sum of r^j
    double g1;   // sum of j r^j
    double r_n;  // r^n, the full line
};

// y / (e^y - 1), 1 at 0.
double Bernoulli_fraction(double y) { return y == 0 ? 1 : y / std::expm1(y); }

// The mean of j = 1 ... n under weights e^(-j x): 1 + (B(x) - B(n x)) / x with
// B the Bernoulli fraction. For small n x the two B nearly cancel (the textbook
// closed form loses every digit there), so the difference comes from B's series.
double Mean_waiting_index(double x, double n)
{
    if (std::fabs(n * x) < 1e-2) {
        const double n2 = n * n;
        return 1 + (n - 1) / 2 - (n2 - 1) * x / 12 + (n2 * n2 - 1) * x * x * x / 720;
    }
    return 1 + (Bernoulli_fraction(x) - Bernoulli_fraction(n * x)) / x;
}

Tail Bounded_tail(double a, int s, double n)
{
    if (n <= 0) return {0, 0, 1};
    const double r = a / s;
    // x = -log r; log1p keeps x's digits when r is close to 1, where they count.
    const double x = r < 0.5 ? -std::log(r) : -std::log1p((a - s) / s);
    if (x == 0) return {n, n * (n + 1) / 2, 1};
    const double g0 = std::exp(-x) * std::expm1(-n * x) / std::expm1(-x);
    return {g0, g0 * Mean_waiting_index(x, n), std::exp(-n * x)};
}

Tail Unbounded_tail(double a, int s)
{
    return {a / (s - a), a * s / ((s - a) * (s - a)), 0};
}

// Every M/M case: s >= 1 servers, capacity >= 1 or unbounded.
Theory_values Stable_mm(const Theory_inputs& in, int capacity)
{
    const double a = in.a;
    const int s = in.s;
    const bool bounded = capacity != unbounded;
    // rho < 1 yet a / s rounded to 1 or more: the unbounded line has no steady state.
    if (!bounded && !(a < s)) return {};
    // With fewer places than servers only `capacity` servers are ever busy.
    const int m = bounded ? std::min(s, capacity) : s;
    const double waiting_places = bounded ? static_cast<double>(capacity) - m : 0;
    const Head head = Erlang_b(a, m);
    const Tail tail = bounded ? Bounded_tail(a, s, waiting_places) : Unbounded_tail(a, s);
    const double b = head.b;
    const double weight = 1 + b * tail.g0;  // all states, over the first m + 1
    const double L = (a * head.one_minus + b * (s * tail.g0 + tail.g1)) / weight;
    const double Lq = b * tail.g1 / weight;
    Theory_values v;
    v.P0 = std::exp(-head.log_sum) / weight;
    v.L = L;
    v.Lq = Lq;
    if (bounded) {
        v.PB = b * tail.r_n / weight;
        // 1 - PB without the cancellation of PB close to 1 in a loss system
        const double admitted = (waiting_places == 0 ? head.one_minus : 1 + b * (tail.g0 - tail.r_n)) / weight;
        v.W = L / (in.lambda * admitted);
        v.Wq = Lq / (in.lambda * admitted);
    } else {
        v.C = b / ((s - a) / s + a / s * b);
        v.W = L / in.lambda;
        v.Wq = Lq / in.lambda;
    }
    return v;
}

// Pollaczek-Khinchine with the service time's squared coefficient of variation:
// 1 / k for Erlang of order k, 0 for constant times. No squared rates.
Theory_values Stable_pk(const Theory_inputs& in, double variation)
{
    const double a = in.a;
    const double Lq = (1 + variation) / 2 * a * (a / (1 - a));
    Theory_values v;
    v.Lq = Lq;
    v.L = Lq + a;
    v.Wq = Lq / in.lambda;
    v.W = 1 / in.mu + Lq / in.lambda;
    return v;
}

Theory_values Textbook_values(const Theory_inputs& in, const Line& line)
{
    switch (line.kind) {
    case Kind::mm1: return Textbook_mm1(in);
    case Kind::mm1n: return Textbook_mm1n(in, line.capacity);
    case Kind::mms: return Textbook_mms(in);
    case Kind::mmsn: return line.capacity < in.s ? Textbook_loss(in, line.capacity) : Textbook_mmsn(in, line.capacity);
    case Kind::mek1: return Textbook_mek1(in);
    case Kind::md1: return Textbook_md1(in);
    case Kind::none: break;
    }
    return {};
}

Theory_values Stable_values(const Theory_inputs& in, const Line& line)
{
    switch (line.kind) {
    case Kind::mm1:
    case Kind::mms: return Stable_mm(in, unbounded);
    case Kind::mm1n:
    case Kind::mmsn: return Stable_mm(in, line.capacity);
    case Kind::mek1: return Stable_pk(in, 1.0 / in.k);
    case Kind::md1: return Stable_pk(in, 0);
    case Kind::none: break;
    }
    return {};
}

// The textbook M/M/s loops run over every server and every place up to N;
// beyond this many the run would wait on them, so only the stable path is taken.
constexpr int textbook_loop_limit = 100000;

bool Textbook_is_affordable(const Theory_inputs& in, const Line& line)
{
    if (line.kind != Kind::mms && line.kind != Kind::mmsn) return true;  // closed forms
    return in.s <= textbook_loop_limit && line.capacity <= textbook_loop_limit;
}

// Nine digits: far below the shown ones (6 significant, 4 decimals of a count
// or of a percentage), yet above what rounding leaves in the textbook formulas.
bool Same_value(const std::optional<double>& textbook, const std::optional<double>& stable, double unit)
{
    if (textbook.has_value() != stable.has_value()) return false;
    if (!textbook) return true;
    if (!std::isfinite(*textbook) || !std::isfinite(*stable)) return false;
    const double size = std::max(std::fabs(*textbook), std::fabs(*stable));
    return std::fabs(*textbook - *stable) <= 1e-9 * (size + unit);
}

bool Same_values(const Theory_values& textbook, const Theory_values& stable, double lambda)
{
    const double time_unit = 1 / lambda;  // times are counts divided by lambda
    return Same_value(textbook.P0, stable.P0, 1) && Same_value(textbook.PB, stable.PB, 1)
           && Same_value(textbook.C, stable.C, 1) && Same_value(textbook.Lq, stable.Lq, 1)
           && Same_value(textbook.L, stable.L, 1) && Same_value(textbook.Wq, stable.Wq, time_unit)
           && Same_value(textbook.W, stable.W, time_unit);
}

void Drop_if_not_finite(std::optional<double>& value)
{
    if (value && !std::isfinite(*value)) value.reset();
}

Theory_values Finite_only(Theory_values v)
{
    for (std::optional<double>* value : {&v.P0, &v.PB, &v.C, &v.Lq, &v.L, &v.Wq, &v.W}) Drop_if_not_finite(*value);
    return v;
}

}  // namespace

Theory_values Theory(const Theory_inputs& in)
{
    const Line line = Line_of(in);
    if (line.kind == Kind::none) return {};
    const Theory_values stable = Stable_values(in, line);
    // Which evaluation the column shows is decided here and nowhere else.
    // The textbook formulas are the reference users check the column against,
    // so they are shown wherever they hold. They fail in too many ways to map
    // case by case: s! and s^s leave the double range (inf, NaN, or a term
    // flushed to 0 that silently drops states: M/M/s/N with s 144, a 10 gives
    // P0 = L = 0), powers of a near 1 cancel in the M/M/1/N closed form (a =
    // 1 - 1e-9 with a large N leaves no correct digit), and loops up to
    // N = 2^31 would stall the run. Wherever they fail they drift from the
    // stable values, so agreement to nine digits decides; ordinary lines keep
    // the textbook values to the last bit.
    if (Textbook_is_affordable(in, line)) {
        const Theory_values textbook = Textbook_values(in, line);
        if (Same_values(textbook, stable, in.lambda)) return textbook;
    }
    return Finite_only(stable);
}
