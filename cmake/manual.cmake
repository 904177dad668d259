# SPDX-License-Identifier: MIT
# Manual pages, installed compressed under man1, man5... (the page's file
# extension) as Debian wants them. A
# program's page is made from its own --help and --version by help2man every
# time the program is rebuilt, so it cannot fall behind its options; a program
# without such help installs a page written by hand.
if(CMAKE_CROSSCOMPILING)
  set(manuals_by_default OFF)
else()
  set(manuals_by_default ON)
endif()
option(KORVAX_BUILD_MANUALS "Make and install the manual pages (help2man runs the built programs)"
       ${manuals_by_default})
if(KORVAX_BUILD_MANUALS)
  find_program(HELP2MAN help2man REQUIRED)
  find_program(GZIP gzip REQUIRED)
endif()

# The uncompressed pages, for the tests that render them.
set_property(GLOBAL PROPERTY KORVAX_MANUALS "")

function(korvax_install_manual page)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${GZIP} -9 --no-name --force --keep ${page}
    DEPENDS ${page}
    VERBATIM)
  get_filename_component(name ${page} NAME)
  get_filename_component(extension ${page} LAST_EXT)
  string(SUBSTRING ${extension} 1 -1 section)
  add_custom_target(manual-${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  set_property(GLOBAL APPEND PROPERTY KORVAX_MANUALS ${page})
endfunction()

# korvax_manual(<program target> <what it does, one line> [INCLUDE <file>])
# INCLUDE names a help2man include file with the sections --help lacks.
function(korvax_manual program description)
  if(NOT KORVAX_BUILD_MANUALS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "INCLUDE" "")
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
  set(include_option)
  if(arg_INCLUDE)
    set(include_option --include=${arg_INCLUDE})
  endif()
  add_custom_command(OUTPUT ${page}
    COMMAND ${HELP2MAN} --no-info --name=${description} ${include_option}
            --output=${page} $<TARGET_FILE:${program}>
    DEPENDS ${program} ${arg_INCLUDE}
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  korvax_install_manual(${page})
endfunction()

# korvax_manual_source(<page>): a page written by hand, in the source tree;
# @PROJECT_VERSION@ in it becomes the version.
function(korvax_manual_source page)
  if(NOT KORVAX_BUILD_MANUALS)
    return()
  endif()
  get_filename_component(name ${page} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${page} ${copy} @ONLY)
  korvax_install_manual(${copy})
endfunction()
