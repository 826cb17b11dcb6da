// The plant's limit series that a reserve strategy selects: the plant's own
// "max_prod_reserve_strategy" ("min_prod_reserve_strategy"), or the global
// one passed by the caller when the plant's reads "NOT SET". Texts are
// compared as stored (the run preparation upper-cases them).
#pragma once

class TimeSeries;
class tarq_plant;

// "OFF" none; "ALL" "max_prod_all"; "AVAILABLE" "max_prod_available";
// "SPINNING" "max_prod_available" with `spinning_as_available`, else
// "max_prod_spinning". Another text, or a selected series that does not
// exist, throws TarqCoreException.
const TimeSeries* TARQ_plant_max_prod_reserve_limit(const tarq_plant& plant, const char* global_strategy,
                                                    bool spinning_as_available);
// "OFF" none; "SPINNING" "min_prod_spinning"; another text throws.
const TimeSeries* TARQ_plant_min_prod_reserve_limit(const tarq_plant& plant, const char* global_strategy);
