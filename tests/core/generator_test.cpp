#include "engine/q_base.h"
#include "random/generator.h"
#include "random/random.h"
#include "test_doubles.h"

#include <Random123/philox.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Block = r123::Philox4x32::ctr_type;
using Key = r123::Philox4x32::key_type;

// Random123's own Philox4x32-10, one block.
Block Reference(Block counter, Key key) { return r123::Philox4x32()(counter, key); }

// The first uniform a stream gives: the first two words of its first block.
double First_uniform(std::uint64_t seed, std::uint64_t run_index)
{
    const Block counter{{0, 0, static_cast<std::uint32_t>(run_index), static_cast<std::uint32_t>(run_index >> 32)}};
    const Key key{{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}};
    const Block block = Reference(counter, key);
    const std::uint64_t x = ((static_cast<std::uint64_t>(block[0]) << 32) | block[1]) >> 11;
    return static_cast<double>(x) / 9007199254740992.0;
}

std::vector<double> Draws(Philox_generator generator, int count)
{
    std::vector<double> draws;
    for (int n = 0; n < count; ++n) draws.push_back(generator.Uniform());
    return draws;
}

Q_params Mm2(double T) { return {0, 0, 2, -1, 1.0, 1.0, 1.25, 2.0, 1, 1, T}; }

std::vector<std::string> Cells(const Result_table& table)
{
    std::vector<std::string> cells;
    for (int row = 0; row < table.Row_count(); ++row)
        for (int column = 0; column < Result_table::columns; ++column) cells.push_back(table.Cell(column, row));
    return cells;
}

double Top_53_bits(std::uint32_t high, std::uint32_t low)
{
    return static_cast<double>(((static_cast<std::uint64_t>(high) << 32) | low) >> 11) / 9007199254740992.0;
}

}  // namespace

// Random123's published known answers of Philox4x32-10, and every block of a
// fill against Random123's one block at a time, also where the block number
// carries from word 0 into word 1 and wraps: from the vector form where this
// processor has it, and from the portable one.
TEST(Philox, KnownAnswersAndRandom123sBlocks)
{
    struct Case {
        Block counter;
        Key key;
        Block expected;
    };
    const Case cases[] = {
        {{{0, 0, 0, 0}}, {{0, 0}}, {{0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}}},
        {{{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff}}, {{0xffffffff, 0xffffffff}},
         {{0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}}},
        {{{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344}}, {{0xa4093822, 0x299f31d0}},
         {{0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}}},
        {{{0xfffffff8, 0, 5, 6}}, {{1, 2}}, {}},
    };
    using Form = bool (*)(const Philox_stream_key&, std::uint64_t, double*);
    std::vector<Form> forms = {Philox_uniforms_portable};
    if (Philox_vector_form_available()) forms.push_back(Philox_uniforms_vector);
    for (Form form : forms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (form == Philox_uniforms_portable ? "portable " : "vector ") << std::hex
                                              << c.counter[0] << " " << c.counter[1]);
            const Philox_stream_key stream = {{c.key[0], c.key[1]}, {c.counter[2], c.counter[3]}};
            std::uint64_t number = (static_cast<std::uint64_t>(c.counter[1]) << 32) | c.counter[0];
            double out[philox_uniforms_per_fill];
            EXPECT_FALSE(form(stream, number, out));
            if (c.expected != Block{}) {
                EXPECT_EQ(out[0], Top_53_bits(c.expected[0], c.expected[1]));
                EXPECT_EQ(out[1], Top_53_bits(c.expected[2], c.expected[3]));
            }
            for (int b = 0; b < philox_blocks_per_fill; ++b, ++number) {
                const Block block = Reference({{static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(number >> 32),
                                                c.counter[2], c.counter[3]}},
                                              c.key);
                EXPECT_EQ(out[2 * b], Top_53_bits(block[0], block[1])) << b;
                EXPECT_EQ(out[2 * b + 1], Top_53_bits(block[2], block[3])) << b;
            }
        }
    }
}

TEST(Philox, StreamIsKeyedBySeedAndRunIndexAndCountsItsBlocks)
{
    // Seed 0, run 0 starts from the first known answer: 6627e8d5 e169c58d >> 11.
    EXPECT_EQ(Philox_generator(0, 0).Uniform(), static_cast<double>(0x6627e8d5e169c58dull >> 11) / 9007199254740992.0);
    for (std::uint64_t seed : {0ull, 7ull, 0xFFFFFFFFFFFFFFFFull}) {
        for (std::uint64_t run : {0ull, 1ull, 1ull << 40}) {
            SCOPED_TRACE(::testing::Message() << seed << " " << run);
            Philox_generator g(seed, run);
            EXPECT_EQ(g.Uniform(), First_uniform(seed, run));
        }
    }
    // The upper half of the seed and of the run index both count.
    EXPECT_NE(First_uniform(1ull << 32, 0), First_uniform(0, 0));
    EXPECT_NE(First_uniform(0, 1ull << 32), First_uniform(0, 0));

    // Draw 2 n + 1 and 2 n + 2 come from block n, whatever the blocks made at a time.
    Philox_generator g(7, 3);
    for (std::uint32_t n = 0; n < philox_blocks_per_fill + 3; ++n) {
        const Block block = Reference({{n, 0, 3, 0}}, {{7, 0}});
        for (int half : {0, 2}) {
            const std::uint64_t x = ((static_cast<std::uint64_t>(block[half]) << 32) | block[half + 1]) >> 11;
            EXPECT_EQ(g.Uniform(), static_cast<double>(x) / 9007199254740992.0) << n << " " << half;
        }
    }
}

TEST(Philox, StreamsAreReproducibleAndIndependentOfEachOther)
{
    const std::vector<double> alone = Draws(Philox_generator(42, 5), 100);
    Philox_generator other(42, 6);
    Philox_generator again(42, 5);
    std::vector<double> interleaved;
    for (int n = 0; n < 100; ++n) {
        other.Uniform();
        interleaved.push_back(again.Uniform());
    }
    EXPECT_EQ(interleaved, alone);
    EXPECT_NE(Draws(Philox_generator(42, 6), 100), alone);
    EXPECT_NE(Draws(Philox_generator(43, 5), 100), alone);
    for (double u : Draws(Philox_generator(1, 1), 100000)) {
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(Philox, ErlangIsTheLogOfTheProductAndStaysFiniteWhereItWouldUnderflow)
{
    EXPECT_EQ(Philox_generator(9, 0).Exponential(3.0), -3.0 * std::log(Philox_generator(9, 0).Uniform()));
    EXPECT_EQ(Philox_generator(9, 0).Erlang(3.0, 1), Philox_generator(9, 0).Exponential(3.0));

    // Small order: bit for bit the logarithm of the plain product.
    Philox_generator draws(9, 0);
    double p = 1.0;
    for (int n = 0; n < 5; ++n) p = draws.Uniform() * p;
    Philox_generator erlang(9, 0);
    EXPECT_EQ(erlang.Erlang(3.0, 5), -(3.0 / 5) * std::log(p));
    EXPECT_EQ(erlang.Exponential(1.0), draws.Exponential(1.0));  // five uniforms were used, no more

    // Orders whose product lies far below the smallest double: the sum of logarithms.
    for (int order : {1100, 20000}) {
        SCOPED_TRACE(order);
        Philox_generator logs(9, 1);
        double log_sum = 0;
        for (int n = 0; n < order; ++n) log_sum += std::log(logs.Uniform());
        const double time = Philox_generator(9, 1).Erlang(2.0, order);
        ASSERT_TRUE(std::isfinite(time));
        EXPECT_NEAR(time, -(2.0 / order) * log_sum, 1e-12 * std::fabs(time));
    }
}

TEST(SequentialGenerator, ObjectIsTheProcessWideSequence)
{
    Sequential_generator g(12345);
    Rand_seed(12345);
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(g.Rand15(), Rand15());
    g.Seed(77);
    Rand_seed(77);
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(g.Uniform(), Uniform());
    // Rejecting 32767 is rejecting the index whose value rounds to 1.
    EXPECT_EQ(Uniform_value(32767), 1.0);
    EXPECT_LT(Uniform_value(32766), 1.0);
}

TEST(GivenGenerator, ModelOnTheProcessGeneratorIsTheDefaultModel)
{
    Result_table by_default, given;
    Recording_sink messages;
    Rand_seed(3);
    Q_base(Mm2(500), by_default, messages).Run(false);
    Rand_seed(3);
    Q_base(Mm2(500), Process_generator(), given, messages).Run(false);
    EXPECT_EQ(Cells(given), Cells(by_default));

    // A separate object with the same seed gives the same run and leaves the
    // process-wide sequence where it was.
    Rand_seed(3);
    Sequential_generator own(3);
    Result_table separate;
    Q_base(Mm2(500), own, separate, messages).Run(false);
    EXPECT_EQ(Cells(separate), Cells(by_default));
    Sequential_generator fresh(3);
    EXPECT_EQ(Rand15(), fresh.Rand15());
}

TEST(GivenGenerator, PhiloxRunDependsOnlyOnSeedAndRunIndex)
{
    Recording_sink messages;
    const auto run = [&](std::uint64_t seed, std::uint64_t index) {
        Philox_generator g(seed, index);
        Result_table table;
        Q_base(Mm2(2000), g, table, messages).Run(false);
        return Cells(table);
    };
    Rand_seed(1);
    const std::vector<std::string> first = run(11, 4);
    const int next_sequential = Rand15();
    Rand_seed(1);
    EXPECT_EQ(Rand15(), next_sequential);  // the process-wide generator was not touched
    run(11, 3);
    EXPECT_EQ(run(11, 4), first);
    EXPECT_NE(run(11, 5), first);
    EXPECT_NE(run(12, 4), first);
    EXPECT_TRUE(messages.messages.empty());
}
