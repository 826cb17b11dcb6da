// The price columns of a bid matrix while the cheapest are removed one by
// one: each column linked to its neighbours (-1 beyond the ends), and the
// sums of the columns' removal costs in a heap. Removing a column changes
// only its two neighbours' costs, so the caller offers those two again and
// the heap skips the sums they outdate; the rows are compacted once at the
// end. The cheapest column is the one of least sum, the lowest on ties;
// sums of 1e20 or more, and ones that are not numbers, never count.
#pragma once

#include <queue>
#include <vector>

class BidColumnChain {
 public:
  explicit BidColumnChain(int columns);

  int before(int j) const { return before_[static_cast<std::size_t>(j)]; }
  int after(int j) const { return after_[static_cast<std::size_t>(j)]; }
  bool inner(int j) const { return before(j) >= 0 && after(j) >= 0; }
  bool removed(int j) const { return removed_[static_cast<std::size_t>(j)]; }

  // Offers inner column j at this sum, outdating its earlier offers.
  void offer(int j, double sum);
  // The cheapest column offered and still linked, taken off the heap with
  // its sum; -1 when none is left.
  int take_cheapest(double& sum);
  // Links the neighbours of inner column c to each other.
  void unlink(int c);

  // Each row with the removed columns left out.
  template <typename Row>
  void compact(std::vector<Row>& rows) const {
    for (Row& row : rows) {
      std::size_t kept = 0;
      for (std::size_t j = 0; j < row.size(); ++j) {
        if (!removed_[j]) row[kept++] = row[j];
      }
      row.resize(kept);
    }
  }

 private:
  struct Offer {
    double sum;
    int column;
    int version;
  };
  // Puts the least sum, then the lowest column, on top.
  struct CostsMore {
    bool operator()(const Offer& a, const Offer& b) const {
      return a.sum != b.sum ? a.sum > b.sum : a.column > b.column;
    }
  };

  std::vector<int> before_;
  std::vector<int> after_;
  std::vector<bool> removed_;
  std::vector<int> versions_;
  std::priority_queue<Offer, std::vector<Offer>, CostsMore> offers_;
};
