// Tests of the small tables the decision searches share: the charged bit
// matrix, the arcs grouped by target, and the visited set without parents
// that is emptied between searches.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "common/budget.h"
#include "decide/bit_matrix.h"
#include "decide/reverse_arcs.h"
#include "decide/search_space.h"

namespace orvex {
namespace {

using decide::BitMatrix;

// ---------------------------------------------------------------- bit matrix

// Column counts around the 64-bit word size, so rows start inside words.
TEST(BitMatrix, BitsAreIndependentAcrossRowsAndWords) {
  for (const std::uint64_t columns : {1u, 3u, 63u, 64u, 65u, 130u}) {
    SCOPED_TRACE(columns);
    MemoryCharge charge;
    BitMatrix bits(5, columns, charge);
    std::set<std::pair<std::uint64_t, std::uint64_t>> expected;
    std::mt19937 random(static_cast<unsigned>(columns));
    for (int k = 0; k < 40; ++k) {
      const std::uint64_t row = random() % 5;
      const std::uint64_t column = random() % columns;
      EXPECT_EQ(bits.set(row, column), expected.emplace(row, column).second);
    }
    for (std::uint64_t row = 0; row < 5; ++row) {
      for (std::uint64_t column = 0; column < columns; ++column) {
        EXPECT_EQ(bits.test(row, column), expected.count({row, column}) == 1) << row << ", " << column;
      }
    }
  }
}

TEST(BitMatrix, GrowingKeepsBitsAndClearingDropsThem) {
  MemoryCharge charge;
  BitMatrix bits(70, charge);
  EXPECT_EQ(bits.rows(), 0u);
  bits.growTo(1);
  EXPECT_TRUE(bits.set(0, 69));
  for (std::uint64_t rows = 2; rows <= 300; ++rows) bits.growTo(rows);
  EXPECT_EQ(bits.rows(), 300u);
  EXPECT_TRUE(bits.test(0, 69));
  EXPECT_FALSE(bits.test(299, 69));
  EXPECT_TRUE(bits.set(299, 0));
  bits.growTo(10);  // never shrinks
  EXPECT_EQ(bits.rows(), 300u);
  bits.clearTo(2);
  EXPECT_EQ(bits.rows(), 2u);
  EXPECT_FALSE(bits.test(0, 69));
  // Room is charged before it is taken: at least one bit per cell.
  EXPECT_GE(charge.bytes(), 300u * 70u / 8u);
}

TEST(BitMatrix, StopsAtTheMemoryBudget) {
  MemoryBudgetScope scope(std::make_shared<MemoryBudget>(4096));
  MemoryCharge charge;
  BitMatrix bits(64, charge);
  bits.clearTo(100);  // 800 bytes
  EXPECT_THROW(bits.clearTo(1000), MemoryBudgetExceeded);
  EXPECT_THROW(BitMatrix(1000, 64, charge), MemoryBudgetExceeded);
}

// ------------------------------------------------------- arcs grouped by target

TEST(ReverseArcs, GroupsByTargetInTheOrderGiven) {
  // (source, target) arcs of four states; state 2 has no arc in.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> arcs{{0, 1}, {3, 0}, {1, 3}, {0, 3}, {2, 1}, {1, 1}};
  const auto into = decide::reverseArcs<std::uint32_t>(4, [&](auto emit) {
    for (const auto& [source, target] : arcs) emit(target, source);
  });
  const std::vector<std::vector<std::uint32_t>> expected{{3}, {0, 2, 1}, {}, {1, 0}};
  for (std::uint32_t s = 0; s < 4; ++s) {
    const auto group = into.into(s);
    EXPECT_EQ(std::vector<std::uint32_t>(group.begin(), group.end()), expected[s]) << "state " << s;
  }
  EXPECT_EQ(into.bytes(), 5 * sizeof(std::uint32_t) + arcs.size() * sizeof(std::uint32_t));
}

// ------------------------------------------------------------ tuple set

// Enough tuples to rebuild the table several times, then emptied and filled
// again: the emptying must leave no tuple behind and break no probe sequence.
TEST(TupleSet, ClearingForgetsEveryTupleAndKeepsWorking) {
  MemoryCharge charge;
  decide::TupleSet<3> set(charge);
  std::mt19937 random(7);
  const auto pick = [&] { return static_cast<std::uint32_t>(random() % 40); };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::set<decide::TupleSet<3>::Tuple> expected;
    for (int k = 0; k < 5000; ++k) {
      const decide::TupleSet<3>::Tuple tuple{pick(), pick(), pick()};
      EXPECT_EQ(set.insert(tuple), expected.insert(tuple).second);
    }
    EXPECT_EQ(set.size(), expected.size());
    for (const auto& tuple : expected) EXPECT_FALSE(set.insert(tuple));
    set.clear();
    EXPECT_EQ(set.size(), 0u);
  }
}

}  // namespace
}  // namespace orvex
