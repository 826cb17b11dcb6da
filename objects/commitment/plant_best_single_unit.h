// The plant's best single unit at a head: the generator (in its best needle
// combination for a Pelton generator) whose best-efficiency point, running
// alone, has the highest efficiency. It stands for the plant where one
// conversion of water into energy is wanted.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Evaluates every generator alone at its best efficiency (kind 3) at step 0,
// scenario 0 and head `head_in`, the others scheduled to produce 0; a Pelton
// generator once per needle combination, and not at all without one. The
// strictly most efficient point gives discharge, production and head; its
// efficiency is returned, -1 when no generator gives a point.
double TARQ_plant_best_single_unit(tarq_sys* system, const ObjectRecord* plant, double* discharge,
                                   double* production, double* head, double head_in);
