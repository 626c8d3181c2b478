#include "random.h"

#include <array>
#include <cmath>

namespace {

std::uint32_t state = 0;

// Uniform's 32 768 possible results and their logarithms, computed once with
// the same operations a direct draw would use, so a table lookup is bit for
// bit the same as the arithmetic. Index 0 and 32767 are never returned.
struct Uniform_table {
    std::array<double, 32768> value;
    std::array<double, 32768> log;
    std::array<bool, 32768> accepted;

    Uniform_table()
    {
        const long double c = 1.0L / 32767.0L;
        for (int m = 0; m < 32768; ++m) {
            const long double x = m * c;
            value[m] = static_cast<double>(x);
            accepted[m] = x != 0 && value[m] != 1.0;
            log[m] = accepted[m] ? std::log(value[m]) : 0.0;
        }
    }
};

// Built before main; nothing draws during static initialisation.
const Uniform_table table;

const Uniform_table& Table() { return table; }

}  // namespace

void Rand_seed(std::uint32_t seed)
{
    state = seed;
    Rand15();
}

int Rand15()
{
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 32767u);
}

int Uniform_index()
{
    const Uniform_table& table = Table();
    for (;;) {
        const int m = Rand15();
        if (table.accepted[m]) return m;
    }
}

double Uniform() { return Table().value[Uniform_index()]; }

double Uniform_value(int m) { return Table().value[m]; }

double Uniform_log(int m) { return Table().log[m]; }
