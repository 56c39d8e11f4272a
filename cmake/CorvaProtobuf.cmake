# Compiling the protocol schemas. Every folder that holds .proto files calls
# corva_protocol_generate for its library; protoc writes the generated classes
# into that folder's build tree (<binary dir>/generated), never into the
# source tree.
#
# corva_protocol_generate(<target> <proto>... [IMPORTS <target>...] [IMPORT_DIRS <dir>...])
#   <proto>      schema files of the calling folder, relative to it. A file's
#                path below the folder is part of its name: protoc registers
#                "sub/dir/x.proto" under that name, and the generated header
#                is included as "sub/dir/x.pb.h".
#   IMPORTS      libraries whose schemas these files import; each publishes
#                its import folder as its CORVA_PROTO_IMPORT_DIR property.
#   IMPORT_DIRS  further import folders (the run time's own, for the
#                well-known types).
# The generated headers are a SYSTEM include directory and the generated
# sources compile without the project's warning set: both are protoc's code,
# not ours. The calling folder becomes the target's CORVA_PROTO_IMPORT_DIR.
# The target links corva_protocol_log, which routes the run time's log lines
# through the program's log facade.
#
# Each schema must be compiled into exactly one library: two copies of one
# file registered in one program abort the protobuf run time at start-up.
function(corva_protocol_generate target)
  cmake_parse_arguments(ARG "" "" "IMPORTS;IMPORT_DIRS" ${ARGN})
  set(protos ${ARG_UNPARSED_ARGUMENTS})
  set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  file(MAKE_DIRECTORY ${generated_dir})

  set(import_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(imported ${ARG_IMPORTS})
    get_target_property(dir ${imported} CORVA_PROTO_IMPORT_DIR)
    if(NOT dir)
      message(FATAL_ERROR "${imported} publishes no CORVA_PROTO_IMPORT_DIR")
    endif()
    list(APPEND import_dirs ${dir})
  endforeach()
  list(APPEND import_dirs ${ARG_IMPORT_DIRS})

  protobuf_generate(
    LANGUAGE cpp
    PROTOS ${protos}
    OUT_VAR generated
    PROTOC_OUT_DIR ${generated_dir}
    IMPORT_DIRS ${import_dirs})
  set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS "-w")
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} SYSTEM PUBLIC ${generated_dir})
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf corva_protocol_log ${ARG_IMPORTS})
  set_target_properties(${target} PROPERTIES CORVA_PROTO_IMPORT_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
