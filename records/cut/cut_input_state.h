// Working record of the reading of water-value cuts. Least form; completed
// with the cut input.
#pragma once

struct CutInputRecord {};
