# SPDX-License-Identifier: MIT
include(${CMAKE_CURRENT_LIST_DIR}/host-headers.cmake)
korvax_host_headers(nlohmann_json::nlohmann_json nlohmann/json.hpp nlohmann)
