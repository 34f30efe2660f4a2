# Assembles the package tree and builds the .deb from it. Run by the brimolt_package target:
#   cmake -DMANIFEST=<file> -DCONTROL=<file> -DSTAGE=<dir> -DOUTPUT=<deb> -DDPKG_DEB=<tool> -P build_package.cmake
#
# The manifest has one entry per line, fields separated by a tab:
#   file <TAB> <host file> <TAB> <device folder>   copies the file into the folder
#   dir  <TAB> <device folder>                      creates the (possibly empty) folder
cmake_minimum_required(VERSION 3.25)

foreach(var MANIFEST CONTROL STAGE OUTPUT DPKG_DEB)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_package.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/DEBIAN")
file(COPY_FILE "${CONTROL}" "${STAGE}/DEBIAN/control")

file(STRINGS "${MANIFEST}" entries)
foreach(entry IN LISTS entries)
  if(entry STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${entry}")
  list(GET fields 0 kind)
  if(kind STREQUAL "file")
    list(GET fields 1 source)
    list(GET fields 2 folder)
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR "build_package.cmake: missing input ${source}")
    endif()
    file(MAKE_DIRECTORY "${STAGE}${folder}")
    get_filename_component(name "${source}" NAME)
    file(COPY_FILE "${source}" "${STAGE}${folder}/${name}")
  elseif(kind STREQUAL "dir")
    list(GET fields 1 folder)
    file(MAKE_DIRECTORY "${STAGE}${folder}")
  else()
    message(FATAL_ERROR "build_package.cmake: unknown manifest entry '${entry}'")
  endif()
endforeach()

# Owned by root as on the device, whoever builds; gzip keeps unpacking quick for the tests,
# which install the package into every fresh device.
execute_process(
  COMMAND "${DPKG_DEB}" --root-owner-group -Zgzip --build "${STAGE}" "${OUTPUT}.partial"
  RESULT_VARIABLE result
  OUTPUT_QUIET)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.partial")
  message(FATAL_ERROR "build_package.cmake: dpkg-deb failed (${result})")
endif()
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
