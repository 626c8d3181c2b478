// The idle servers of a run, for taking the lowest-numbered one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A bit a server, and above every 64 words of bits one word saying which of
// them have a bit set, up to a single word: the lowest idle server is found
// with one find-first-set a level (four levels for sixteen million servers),
// with no branch that depends on which servers are idle.
class Idle_servers {
public:
    Idle_servers() = default;  // no servers
    // Servers 0 ... s - 1, all idle; s >= 0. Throws std::bad_alloc.
    explicit Idle_servers(int s);

    // The lowest-numbered idle server, now busy; not when none is idle.
    int Take_lowest();
    // Server i, busy until now, is idle.
    void Add(int i);

private:
    static constexpr int word_bits = 64;
    std::vector<std::vector<std::uint64_t>> levels;  // levels[0] a bit a server; the last one a single word
};

// Inline: a model takes or adds a server at most once an event.
inline int Idle_servers::Take_lowest()
{
    std::size_t index = 0;
    for (std::size_t level = levels.size(); level-- > 0;)
        index = index * word_bits + static_cast<std::size_t>(__builtin_ctzll(levels[level][index]));
    const int server = static_cast<int>(index);
    // Clear its bit, and a word's bit above it once the word has none left.
    for (std::vector<std::uint64_t>& level : levels) {
        std::uint64_t& word = level[index / word_bits];
        word &= ~(std::uint64_t{1} << (index % word_bits));
        if (word != 0) break;
        index /= word_bits;
    }
    return server;
}

inline void Idle_servers::Add(int i)
{
    std::size_t index = static_cast<std::size_t>(i);
    for (std::vector<std::uint64_t>& level : levels) {
        std::uint64_t& word = level[index / word_bits];
        const bool had_none = word == 0;
        word |= std::uint64_t{1} << (index % word_bits);
        if (!had_none) break;
        index /= word_bits;
    }
}
