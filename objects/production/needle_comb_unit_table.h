// NeedleCombUnitTable: per plant, the units of its needle combinations. The
// system object owns one at most. Least form; completed with the plants.
#pragma once

struct NeedleCombUnitTable {};
