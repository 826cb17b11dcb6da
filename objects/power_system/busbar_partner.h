// A partner of a busbar that makes the relation from its own end: the
// busbar's connect table files it and sets its back pointer, as for a
// relation made from the busbar's end.
#pragma once

class ObjectRelation;

// When the relation's to-object is a busbar, hands it the relation with the
// ends turned and returns whether the busbar took the partner; false for any
// other to-object, changing nothing.
bool TARQ_join_busbar(const ObjectRelation& relation);
