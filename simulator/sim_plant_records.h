// The simulator's records of plants, their units and penstocks, junctions,
// creek intakes, outlet delays and tunnel networks. Their components are
// not simulated yet: a model holding such an object is refused before the
// build (TARQ_sim_refuse_unbuilt_objects), so their lists stay empty.
#pragma once

struct SimGenerator {};
struct SimPump {};
struct SimPenstock {};
struct SimJunction {};
struct SimCreekIntake {};
struct SimDelay {};
struct SimTunnelNetwork {};
struct SimPlant {};
