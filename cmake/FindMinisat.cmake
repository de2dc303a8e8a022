# Finds Minisat 2.2 and defines the target Minisat::Minisat.
find_path(Minisat_INCLUDE_DIR minisat/core/Solver.h)
find_library(Minisat_LIBRARY NAMES libminisat.a minisat)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(
  Minisat REQUIRED_VARS Minisat_LIBRARY Minisat_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "kelvo needs Minisat 2.2. On Debian: apt-get install minisat")

if(Minisat_FOUND AND NOT TARGET Minisat::Minisat)
  add_library(Minisat::Minisat UNKNOWN IMPORTED)
  set_target_properties(Minisat::Minisat PROPERTIES
    IMPORTED_LOCATION ${Minisat_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${Minisat_INCLUDE_DIR})
endif()
