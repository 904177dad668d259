# SPDX-License-Identifier: MIT
include(${CMAKE_CURRENT_LIST_DIR}/host-headers.cmake)
korvax_host_headers(CLI11::CLI11 CLI/CLI.hpp CLI)
