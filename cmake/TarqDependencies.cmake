# Every dependency comes from Debian packages (scripts/setup.sh installs them).
find_package(fmt 9 REQUIRED CONFIG)
find_package(date REQUIRED CONFIG)
find_package(yaml-cpp 0.7 REQUIRED CONFIG)   # target is plain `yaml-cpp` in 0.7
find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(Armadillo REQUIRED)
find_package(GTest REQUIRED CONFIG)
find_package(Threads REQUIRED)
if(TARQ_BUILD_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
find_package(PkgConfig REQUIRED)
