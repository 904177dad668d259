# SPDX-License-Identifier: MIT
# The version is the build machine's package's.
find_file(host_nlohmann_json_version nlohmann_jsonConfigVersion.cmake
  PATHS /usr/share/cmake/nlohmann_json /usr/lib/cmake/nlohmann_json /usr/local/share/cmake/nlohmann_json
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(host_nlohmann_json_version)
  include(${host_nlohmann_json_version})
else()
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
