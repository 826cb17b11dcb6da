// The check that every turbine and generator efficiency curve can be used
// for spline interpolation, and the preparation of those splines. Every
// optimisation runs it once before its first build.
#pragma once

class tarq_sys;

// Walks all generators, then all needle combinations, in list order: a
// generator curve needs at least 2 points, an ordinary generator and every
// needle combination need turbine curves of at least 2 points each. Throws
// TarqCoreException at the first fault (names in UTF-8); every curve before
// it keeps its new spline coefficients.
void check_turb_eff_curves(tarq_sys* system);
