#include "testing/tunnel_checks.h"

int TARQ_check_tunnels(tarq_sys* /*system*/, int& /*errors*/, int& /*warnings*/) { return 0; }
