# SPDX-License-Identifier: MIT
# A header-only package of the build machine, for a cross build. Such a
# package is the same for every target, but its headers sit among the build
# machine's own; they are copied alone into the build tree, so that no other
# header of the build machine reaches the target's compiler, and an imported
# target points at the copy.
#
#   korvax_host_headers(<imported target> <a header of it> <its folder>)
function(korvax_host_headers target probe folder)
  find_path(host_${folder}_dir ${probe} PATHS /usr/include /usr/local/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT host_${folder}_dir)
    set(${CMAKE_FIND_PACKAGE_NAME}_FOUND FALSE PARENT_SCOPE)
    return()
  endif()
  set(copy ${CMAKE_BINARY_DIR}/host-headers)
  file(COPY ${host_${folder}_dir}/${folder} DESTINATION ${copy})
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${copy})
  endif()
endfunction()
