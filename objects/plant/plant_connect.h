// Attaching units to a plant: the same steps whichever end of the relation
// is given.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_pump;

// Appends the generator to the plant's generators; "num_gen" becomes the
// count, which the generator takes as its "gen_number"; it also takes the
// plant number, the plant's "water_course", in_plant 1 and the plant.
void TARQ_plant_attach_generator(tarq_plant& plant, tarq_generator& generator);
// Appends the pump to the plant's pumps; "num_pump" becomes the count, which
// the pump takes as its "pump_number"; it also takes the plant number, the
// plant's "water_course" and the plant.
void TARQ_plant_attach_pump(tarq_plant& plant, tarq_pump& pump);
