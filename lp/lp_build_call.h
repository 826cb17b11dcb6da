// What the construction pass hands an object builder: the arguments of one
// call and the builder's signature. Kept below the run layer so that the
// builders next to their objects can be defined over it.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The arguments of one call. Builders read what their stage gives them.
struct LpBuildCall {
  tarq_sys* system = nullptr;
  int iteration = 0;
  int scenario = 0;
  int step = -1;    // the time step; -1 in the stages around the steps
  int object = -1;  // index of the object in its table or list; -1 for a builder over all objects of its type
  // The plant builder: the record above the plant (a reservoir, junction,
  // junction gate's outlet or tunnel).
  const ObjectRecord* upstream = nullptr;
};

// A builder: adds its columns, rows and coefficients, or prepares its
// objects for the step; returns a message kind 0..5 (above 3: failed).
using LpBuilderFunction = int (*)(const LpBuildCall& call);
