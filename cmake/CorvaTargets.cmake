# Helpers shared by every folder: one for a folder's library, one for a test
# executable. A folder's CMakeLists.txt then lists only its files and dependencies.

# Compile options every target of the project gets.
function(corva_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # -Wundefined-func-template: a template called where its definition is not
  # visible links only when another object file happens to instantiate it,
  # which differs between optimisation levels; refuse it at compile time.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wundefined-func-template)
  if(CORVA_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CORVA_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                            -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(CORVA_FUZZ)
    # Coverage for libFuzzer on every library; only the fuzz targets link the
    # fuzzer's own run time (corva_add_fuzzer).
    target_compile_options(${target} PUBLIC -fsanitize=fuzzer-no-link,address,undefined
                                            -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(CORVA_TSAN)
    target_compile_options(${target} PUBLIC -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
endfunction()

# corva_add_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is src/, so headers are included
# as "platform/engine/Engine.h", "core/runtime/Routine.h" and so on.
function(corva_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  corva_target_defaults(${name})
endfunction()

# corva_add_tests(<name> LABELS ... SOURCES ... DEPS ...)
# One group of GoogleTest cases; every test it holds carries the given ctest
# labels. The groups of one folder of tests/ (tests/net/ and the folders under
# it) are built as one program, corva_tests_<folder> (corva_add_test_programs),
# so the headers they share are compiled in as few batches as the folder's
# sources fill, and the game's libraries are linked once per folder. <name>
# stays a target of its own, an interface the program links: the folder's
# CMakeLists.txt gives it include folders, definitions, libraries and
# dependencies (INTERFACE), as it would give a program its own.
function(corva_add_tests name)
  cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  set(program corva_tests_${folder})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  list(JOIN ARG_LABELS "," labels)
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE)
    list(APPEND sources "${source}")
    # Which group and labels the tests of each source belong to: the program's
    # listing names each test's file (corva_test_labels.py).
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    set_property(GLOBAL APPEND PROPERTY CORVA_TEST_LABEL_MAP_${program} "${relative}|${name}|${labels}")
  endforeach()
  get_property(programs GLOBAL PROPERTY CORVA_TEST_PROGRAMS)
  if(NOT program IN_LIST programs)
    set_property(GLOBAL APPEND PROPERTY CORVA_TEST_PROGRAMS ${program})
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVA_TEST_SOURCES_${program} ${sources})
  set_property(GLOBAL APPEND PROPERTY CORVA_TEST_GROUPS_${program} ${name})
endfunction()

# corva_add_test_programs()
# Called once, after every folder of tests/ has added its groups: builds each
# folder's program from its groups and registers its tests with ctest, each
# with the labels of the group whose source holds it.
function(corva_add_test_programs)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_property(programs GLOBAL PROPERTY CORVA_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    get_property(sources GLOBAL PROPERTY CORVA_TEST_SOURCES_${program})
    get_property(groups GLOBAL PROPERTY CORVA_TEST_GROUPS_${program})
    get_property(label_map GLOBAL PROPERTY CORVA_TEST_LABEL_MAP_${program})
    list(REMOVE_DUPLICATES sources)
    add_executable(${program} ${sources})
    target_link_libraries(${program} PRIVATE ${groups} corva_test_support GTest::gmock GTest::gtest_main)
    corva_target_defaults(${program})
    foreach(group IN LISTS groups)
      get_target_property(needs ${group} MANUALLY_ADDED_DEPENDENCIES)
      if(needs)
        add_dependencies(${program} ${needs})
      endif()
    endforeach()
    # Parameterized cases are named by their suite's name generator; without
    # NO_PRETTY_VALUES the printed parameter (raw bytes of a struct, pointers)
    # would be part of the ctest name and change from build to build.
    gtest_discover_tests(${program}
      NO_PRETTY_VALUES
      PROPERTIES TIMEOUT 120
      DISCOVERY_TIMEOUT 60)
    # The labels: after each build, the program's own listing (each test with
    # its file) is turned into a file of ctest properties, which ctest reads
    # after the discovered tests are added, and a list of each test's group
    # beside the program (<program>_groups.json, for scripts/shuffle_tests.py).
    set(map_file "${CMAKE_CURRENT_BINARY_DIR}/${program}_label_map.txt")
    list(JOIN label_map "\n" map_text)
    file(WRITE "${map_file}" "${map_text}\n")
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${program}_labels_generated.cmake")
    add_custom_command(OUTPUT "${labels_file}" "${CMAKE_CURRENT_BINARY_DIR}/${program}_groups.json"
      COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/corva_test_labels.py"
              "$<TARGET_FILE:${program}>" "${map_file}" "${PROJECT_SOURCE_DIR}" "${labels_file}"
      DEPENDS ${program} "${PROJECT_SOURCE_DIR}/cmake/corva_test_labels.py" "${map_file}"
      COMMENT "Labelling the tests of ${program}"
      VERBATIM)
    add_custom_target(${program}_labels ALL DEPENDS "${labels_file}")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${program}_labels.cmake")
    file(WRITE "${include_file}"
      "if(EXISTS \"${labels_file}\")\n"
      "  include(\"${labels_file}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
  endforeach()
endfunction()

# corva_add_benchmark(<name> SOURCES ... DEPS ...)
function(corva_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  corva_target_defaults(${name})
endfunction()

# corva_add_fuzzer(<name> SOURCES ... DEPS ...)
# A libFuzzer target (CORVA_FUZZ builds only), part of corva_fuzzers. The
# calling folder is on its include path. Its seed corpus is the corpus/ folder
# beside its sources; scripts/fuzz.sh runs it.
function(corva_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  corva_target_defaults(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(corva_fuzzers ${name})
endfunction()
