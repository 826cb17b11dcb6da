// Model-testing checks of the tunnels and tunnel networks.
#pragma once

class tarq_sys;

// Checks every tunnel's gate curves and schedule (errors, message 3535),
// then, over the tunnel networks (made here when none exist yet; a refused
// topology is an error through message 3535), the outlet height of plants
// that discharge into a tunnel (warning 3337) and plants with pumps in a
// network with an open-ended tunnel (error 3537). Adds to the caller's
// running counts; returns 4 when the error count is then positive, else 2
// when the warning count is, else 0.
int TARQ_check_tunnels(tarq_sys* system, int& errors, int& warnings);
