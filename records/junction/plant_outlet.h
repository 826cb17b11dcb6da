// An outlet waterway that several plants share, in sections: each section
// carries the water of some of the plants and loses head by its factor
// times the square of their summed flow. Read from the model's
// "PLANT_OUTLET" section into the system's table; a plant points to at
// most one.
#pragma once

#include <vector>

class tarq_plant;

inline constexpr int kPlantOutletMaxSections = 25;
inline constexpr int kPlantOutletMaxPlants = 25;

struct PlantOutletSection {
  double loss_factor = 0.0;                 // s2/m5
  std::vector<const tarq_plant*> plants;    // at most kPlantOutletMaxPlants; not owned
};

struct PlantOutletRecord {
  std::vector<PlantOutletSection> sections;  // at most kPlantOutletMaxSections
};
