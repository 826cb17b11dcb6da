// The NAMELIST and NAMELIST_HKW sections: the numbering of the reservoirs in
// the water-value data (module numbers), kept as the system's reservoir name
// list, which every such section replaces.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;

// "NAMELIST": lines "reservoir module" until every reservoir of the model is
// named (lines naming no reservoir are passed over), then lines up to "-1".
// "NAMELIST_HKW": comma-separated records, 2 "2,module" sets the module
// number, 3 "3,name" (or "3,\"name with blanks\"") names a reservoir, 99 ends.
// Before any reservoir, or at the end of the input inside a NAMELIST, the
// pending message 1411 or 1412 and status 5.
BlockResult TARQ_read_reservoir_name_list(AsciiInput& input, std::string_view keyword);
