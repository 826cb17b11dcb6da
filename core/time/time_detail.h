// Time-stamp formats (namespace TarqTimeDetail): conversion between points
// in time and the JSON, YAML and 17-digit texts; exported to host programs
// and declared in the public header.
#pragma once

#include "include/tarq_time.h"
