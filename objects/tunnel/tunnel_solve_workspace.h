// The dense workspace of a tunnel network's Newton solve, sized once when
// the network is made and reused by every solve (the solves run many times
// per time step and must not allocate).
#pragma once

#include <vector>

#include <Eigen/Dense>

struct TunnelSolveWorkspace {
  Eigen::MatrixXd matrix;    // N x N
  Eigen::VectorXd rhs;       // N
  Eigen::VectorXd unknowns;  // N: tunnel flows (active tunnels), then node entries
  std::vector<int> active;   // rows of the matrix holding a non-zero entry
  std::vector<int> int_work;
  std::vector<double> double_work;
  std::vector<int> tunnel_column;  // per tunnel: its entry in the unknowns, -1 when excluded
  std::vector<int> node_column;    // per node: its entry in the unknowns
  std::vector<char> dry_start;     // per tunnel: working flags of the classification
  std::vector<char> free_end;
  std::vector<double> plant_extra;  // per plant: extra draw of a gate quotient's low solve

  void resize(int tunnels, int nodes, int plants) {
    const int n = tunnels + nodes;
    matrix.setZero(n, n);
    rhs.setZero(n);
    unknowns.setZero(n);
    active.reserve(static_cast<std::size_t>(n));
    int_work.assign(static_cast<std::size_t>(n), 0);
    double_work.assign(static_cast<std::size_t>(n), 0.0);
    tunnel_column.assign(static_cast<std::size_t>(tunnels), -1);
    node_column.assign(static_cast<std::size_t>(nodes), -1);
    dry_start.assign(static_cast<std::size_t>(tunnels), 0);
    free_end.assign(static_cast<std::size_t>(tunnels), 0);
    plant_extra.assign(static_cast<std::size_t>(plants), 0.0);
  }
};
