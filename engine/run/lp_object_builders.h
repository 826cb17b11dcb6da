// Declarations of the object builders that exist, for the builder table
// (engine/run/lp_builder_table.cpp). Each is defined next to its object, in
// objects/<folder>/<type>_lp.cpp, and has the signature of
// LpBuilderFunction. None is built yet: their rows in the table have no
// function until then.
#pragma once

#include "engine/run/lp_builder_table.h"
