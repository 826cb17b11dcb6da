// Calendar arithmetic on 17-digit time texts and plain dates: the TIME_*
// routines that libtarq exports to host programs, declared in the public
// header beside the time-stamp formats.
#pragma once

#include "include/tarq_time.h"
