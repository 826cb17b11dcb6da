// The progress ring of the system object. Least form; completed with the
// progress ring.
#pragma once

struct ProgressEntry {};
class ProgressRing {};
