# CLI11 for a cross build. The library is header-only, so the build machine's
# headers serve every target; they are copied alone into the build tree so
# that no other header of the build machine is seen by the target's compiler.
find_path(CLI11_HOST_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CLI11_HOST_INCLUDE_DIR)
  set(CLI11_FOUND FALSE)
  return()
endif()
set(cli11_headers ${CMAKE_BINARY_DIR}/cli11-include)
file(COPY ${CLI11_HOST_INCLUDE_DIR}/CLI DESTINATION ${cli11_headers})
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${cli11_headers})
endif()
