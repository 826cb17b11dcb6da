// A plant's object record in the plant table: creating a plant with its
// record, and releasing both.
#pragma once

#include <string_view>

class tarq_sys;
struct ObjectRecord;

// Makes a plant with its record of kind 6 at the end of the plant table (the
// table grows by 50 slots when full); the plant number is its position.
// Returns the record. A name over 107 characters throws TarqCoreException
// before anything is made.
ObjectRecord* TARQ_plant_create(tarq_sys* sys, std::string_view name);
// Destroys the record's plant, frees the record's initial value and the
// record; returns 0. A null record, or one without a plant, is left alone.
int TARQ_plant_release(ObjectRecord* record);
