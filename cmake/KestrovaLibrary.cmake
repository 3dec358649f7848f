# kestrova_headers(<target> <folder>...): the headers of <target> are reachable as
# "<path under src>/<name>.h" only by targets that link <target>, so a library that
# includes another's header without linking it fails to build. Each target gets its own
# folder of links (copies where the system cannot link) under the build tree.
function(kestrova_headers target)
  set(stage ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${stage})
  foreach(folder ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    foreach(header ${headers})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
      get_filename_component(dir ${stage}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${header} ${stage}/${rel} SYMBOLIC COPY_ON_ERROR)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${stage}>)
endfunction()

# kestrova_library(<target> <folder>... LINKS <lib>...): a static library of the sources
# and headers found in <folder>s (relative to the current source folder), exposing its
# headers with kestrova_headers and linking <lib>s publicly.
function(kestrova_library target)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  set(sources)
  foreach(folder ${L_UNPARSED_ARGUMENTS})
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.ui)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  kestrova_headers(${target} ${L_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()
