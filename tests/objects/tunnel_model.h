// A small model for the tunnel tests: a system object with an hourly axis,
// reservoirs, plants and tunnels made through their create functions and
// linked by the record rules, generators and pumps attached to plants.
// Reservoirs have no level curve: their level runs straight from `lrl` at
// volume 0 to `hrl` at `max_vol`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/connections/record_link_rules.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "objects/plant/plant_connect.h"
#include "objects/plant/plant_records.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/reservoir_model.h"

namespace tarq_test {

class TunnelModel : public ::testing::Test {
 protected:
  TunnelModel() { sys.time_resolution = hourly_axis(3); }

  tarq_reservoir& reservoir(const std::string& name, double lrl = 90.0, double hrl = 100.0, double max_vol = 10.0) {
    auto& r = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, name)->object);
    r.lrl = lrl;
    r.hrl = hrl;
    r.max_vol = max_vol;
    return r;
  }
  tarq_tunnel& tunnel(const std::string& name, double start_height = 50.0, double end_height = 40.0,
                      double loss_factor = 0.01) {
    auto& t = *static_cast<tarq_tunnel*>(TARQ_tunnel_create(sys, name)->object);
    t.start_height = start_height;
    t.end_height = end_height;
    t.loss_factor = loss_factor;
    return t;
  }
  tarq_plant& plant(const std::string& name) { return *static_cast<tarq_plant*>(TARQ_plant_create(&sys, name)->object); }
  tarq_generator& generator(tarq_plant& p) {
    sys.generators.push_back(std::make_unique<tarq_generator>(p.name + "_G" + std::to_string(p.generators.size() + 1)));
    TARQ_plant_attach_generator(p, *sys.generators.back());
    return *sys.generators.back();
  }
  tarq_pump& pump(tarq_plant& p) {
    sys.pumps.push_back(std::make_unique<tarq_pump>(p.name + "_P" + std::to_string(p.pumps.size() + 1)));
    TARQ_plant_attach_pump(p, *sys.pumps.back());
    return *sys.pumps.back();
  }
  // Water flows from `up` to `down`.
  void link(CoreObject& up, CoreObject& down) {
    ASSERT_TRUE(TARQ_link_by_rule(TARQ_record_of(&up), TARQ_record_of(&down)));
  }
  // A gate opening curve of positions 0, 1, ... with the openings given.
  static std::unique_ptr<XY> openings(const std::vector<double>& y) {
    std::vector<double> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    return std::make_unique<XY>(x, y, 0, 0);
  }

  TunnelNetwork& network(int n = 0) { return *sys.tunnel_networks.at(static_cast<std::size_t>(n)); }

  // A series of the same value at every step of the axis and one more.
  static std::unique_ptr<TimeSeries> constant(double value) { return series({value, value, value, value}); }

  // Makes the networks and loads each from the model input at (t, 0).
  void load(int t = 0) {
    TARQ_create_tunnel_networks(sys);
    for (auto& net : sys.tunnel_networks) TARQ_build_tunnel_networks(sys, *net, t, 0);
  }
  // The common case: reservoir A (level 95) feeding plant P through tunnel
  // T, P's generator discharging `discharge`.
  // Returns P's generator.
  tarq_generator& reservoir_tunnel_plant(double discharge, double loss_factor = 0.01) {
    tarq_reservoir& a = reservoir("A");
    a.start_vol = 5.0;
    tarq_tunnel& t = tunnel("T", 50.0, 40.0, loss_factor);
    tarq_plant& p = plant("P");
    tarq_generator& g = generator(p);
    g.discharge = constant(discharge);
    link(a, t);
    link(t, p);
    return g;
  }
  // Reservoir A (level 95) feeding plant P, P's generator discharging 10
  // m3/s, through tunnel "Gated" (loss factor 0.01, positions closed and
  // open) and tunnel "Open" beside it. Returns P's generator.
  tarq_generator& gated_beside_open(double open_loss_factor) {
    tarq_reservoir& a = reservoir("A");
    a.start_vol = 5.0;
    tarq_plant& p = plant("P");
    tarq_generator& g = generator(p);
    g.discharge = constant(10.0);
    tarq_tunnel& gated = tunnel("Gated", 50.0, 40.0, 0.01);
    gated.gate_opening_curve = openings({0.0, 1.0});
    tarq_tunnel& open = tunnel("Open", 50.0, 40.0, open_loss_factor);
    for (tarq_tunnel* t : {&gated, &open}) {
      link(a, *t);
      link(*t, p);
    }
    return g;
  }
  tarq_tunnel& tunnel_number(int j) {
    return *static_cast<tarq_tunnel*>(sys.object_tables.tunnels.slots.at(static_cast<std::size_t>(j))->object);
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
};

}  // namespace tarq_test
