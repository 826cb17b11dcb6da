// Columns of a bid matrix under removal; see bid_column_chain.h.
#include "bidding/bid_matrix/bid_column_chain.h"

#include <cstddef>

#include "core/size_index.h"

namespace {

// A column whose removal costs sum to this or more is never removed.
constexpr double kUncountedSum = 1e20;

}  // namespace

BidColumnChain::BidColumnChain(int columns)
    : before_(at(columns)), after_(at(columns)), removed_(at(columns), false), versions_(at(columns), 0) {
  for (int j = 0; j < columns; ++j) {
    before_[at(j)] = j - 1;
    after_[at(j)] = j + 1 < columns ? j + 1 : -1;
  }
}

void BidColumnChain::offer(int j, double sum) {
  ++versions_[at(j)];
  if (inner(j) && sum < kUncountedSum) offers_.push({sum, j, versions_[at(j)]});
}

int BidColumnChain::take_cheapest(double& sum) {
  while (!offers_.empty()) {
    const Offer top = offers_.top();
    offers_.pop();
    if (top.version == versions_[at(top.column)] && !removed_[at(top.column)]) {
      sum = top.sum;
      return top.column;
    }
  }
  return -1;
}

void BidColumnChain::unlink(int c) {
  const int p = before(c);
  const int q = after(c);
  after_[at(p)] = q;
  before_[at(q)] = p;
  removed_[at(c)] = true;
}
