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
# One GoogleTest executable; every test it holds carries the given ctest labels.
function(corva_add_tests name)
  cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} corva_test_support GTest::gmock GTest::gtest_main)
  corva_target_defaults(${name})
  # Parameterized cases are named by their suite's name generator; without
  # NO_PRETTY_VALUES the printed parameter (raw bytes of a struct, pointers)
  # would be part of the ctest name and change from build to build.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests splits list-valued properties, so the labels are set
  # by a second include file that runs after the discovered tests are added.
  set(label_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${label_file}"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABELS}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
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
