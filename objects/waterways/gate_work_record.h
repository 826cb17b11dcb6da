// Per-gate working record of the waterway code, held by the system object in
// one array. Least form; completed with the gate model.
#pragma once

struct GateWorkRecord {};
