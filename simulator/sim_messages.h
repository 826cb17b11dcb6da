// The numbered messages the simulator prints, by what they say.
#pragma once

inline constexpr int kSimRequiredForSimulation = 3511;  // kind 4: a required datatype is missing
inline constexpr int kSimNoInput = 3512;                // kind 4: no valid object above
inline constexpr int kSimNoOutput = 3513;               // kind 4: no valid object below
inline constexpr int kSimSetToZero = 1223;              // kind 3: a missing series is taken as 0
inline constexpr int kSimDiagnosis = 3336;              // kind 2, to the log: a pre-formatted diagnosis
inline constexpr int kSimWarning = 3338;                // kind 3, on the console: a pre-formatted warning
inline constexpr int kSimRefused = 3535;                // kind 4: a pre-formatted refusal; nothing is simulated
inline constexpr int kSimAborted = 1086;                // kind 0: the simulation is aborted
inline constexpr int kSimLoopTime = 1063;               // kind 0: the time loop's processor time
