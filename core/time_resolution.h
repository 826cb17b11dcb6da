// The time axis of a run. Least form; completed with the time resolution.
#pragma once

struct TimeResolution;
