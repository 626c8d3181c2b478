#include "engine/idle_servers.h"

#include <cstddef>
#include <utility>

Idle_servers::Idle_servers(int s)
{
    std::size_t bits = s > 0 ? static_cast<std::size_t>(s) : 0;
    do {
        const std::size_t words = (bits + word_bits - 1) / word_bits;
        std::vector<std::uint64_t> level(words > 0 ? words : 1, 0);
        for (std::size_t bit = 0; bit < bits; ++bit) level[bit / word_bits] |= std::uint64_t{1} << (bit % word_bits);
        levels.push_back(std::move(level));
        bits = levels.back().size();
    } while (levels.back().size() > 1);
}
