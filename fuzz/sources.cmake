# SPDX-License-Identifier: MIT
# The sources the fuzzers' harnesses are built from, shared with the
# regression tests that replay them. The server, the project file reader
# and the checker's diagnostic writers are built from their sources over
# the static library (their own targets link the shared one).
set(fuzz_harness_sources
  ${PROJECT_SOURCE_DIR}/fuzz/harness.cpp
  ${PROJECT_SOURCE_DIR}/fuzz/diagnosticmodes.cpp
  ${PROJECT_SOURCE_DIR}/fuzz/lineends.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/formats.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/formatgcc.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/formatgithub.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/formatjson.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/formatsarif.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/formattext.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/report.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/jsontext.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/pendingtext.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/sourcetexts.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/terminal.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-check/textencoding.cpp)
set(fuzz_project_sources
  ${PROJECT_SOURCE_DIR}/korvax/project/projectfile.cpp
  ${PROJECT_SOURCE_DIR}/korvax/project/vocabularyfile.cpp
  ${PROJECT_SOURCE_DIR}/korvax/project/jsonpositions.cpp
  ${PROJECT_SOURCE_DIR}/korvax/project/projectcache.cpp)
set(fuzz_parsepath_sources
  ${PROJECT_SOURCE_DIR}/fuzz/parsepath_harness.cpp)
set(fuzz_format_sources
  ${PROJECT_SOURCE_DIR}/fuzz/format_harness.cpp)
set(fuzz_server_sources
  ${PROJECT_SOURCE_DIR}/fuzz/server_harness.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-lsp/clienttext.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-lsp/encoding.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-lsp/messagejson.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-lsp/outofmemory.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-lsp/server.cpp
  ${PROJECT_SOURCE_DIR}/tools/korvax-lsp/transport.cpp
  ${fuzz_project_sources})
set(fuzz_include_dirs
  ${PROJECT_SOURCE_DIR}/fuzz
  ${PROJECT_SOURCE_DIR}/tools/korvax-check
  ${PROJECT_SOURCE_DIR}/tools/korvax-lsp)

# korvax_fuzz_harness(<target>): the harnesses' includes and libraries.
function(korvax_fuzz_harness target)
  find_package(nlohmann_json 3 REQUIRED)
  target_include_directories(${target} PRIVATE ${fuzz_include_dirs})
  target_link_libraries(${target} PRIVATE korvax_test_support nlohmann_json::nlohmann_json)
endfunction()

# The view's lexer with what it styles by, and the reference it is held to.
set(fuzz_lexer_sources
  ${PROJECT_SOURCE_DIR}/fuzz/lexer_harness.cpp
  ${PROJECT_SOURCE_DIR}/fuzz/colour_reference.cpp
  ${PROJECT_SOURCE_DIR}/scrivet/editor/scriptlexer.cpp
  ${PROJECT_SOURCE_DIR}/scrivet/editor/scriptlexer.h
  ${PROJECT_SOURCE_DIR}/scrivet/editor/builtinnames.cpp
  ${PROJECT_SOURCE_DIR}/scrivet/editor/charformat.cpp
  ${PROJECT_SOURCE_DIR}/scrivet/editor/tokenformat.cpp
  ${PROJECT_SOURCE_DIR}/scrivet/editor/colourscanner.cpp
  ${PROJECT_SOURCE_DIR}/scrivet/editor/foldlevels.cpp
  ${PROJECT_SOURCE_DIR}/scrivet/res/strings.cpp)

# korvax_fuzz_lexer(<target>): Qt, QScintilla and moc for the lexer.
function(korvax_fuzz_lexer target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE QScintilla::QScintilla Qt6::Widgets)
endfunction()
