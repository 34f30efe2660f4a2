# Assembles the package tree and builds the .deb from it. Run by the brimolt_package target:
#   cmake -DMANIFEST=<file> -DCONTROL=<file> -DSTAGE=<dir> -DOUTPUT=<deb> -DDPKG_DEB=<tool>
#         -DFAKEROOT=<tool> [-DSOURCE_DIR=<dir> -DGIT=<tool>] -P build_package.cmake
#
# The manifest has one entry per line, fields separated by a tab:
#   file <TAB> <host file> <TAB> <device folder>       copies the file into the folder
#   dir  <TAB> <device folder> [<TAB> mobile|root]      creates the (possibly empty) folder, owned
#                                                       by root unless mobile is named
#
# Everything in the package is root's but what the manifest gives mobile (uid and gid 501, as on
# the device). dpkg-deb runs under fakeroot, so the archive holds those owners whoever builds.
#
# Two builds of one source give the same package, byte for byte: every time in it (of the
# archive's members and of the items in them) is SOURCE_DATE_EPOCH when the environment sets it,
# else the time of the source's last commit, else a fixed date (a source outside git); the
# items' modes do not depend on the builder's umask; dpkg-deb orders the items by name.
cmake_minimum_required(VERSION 3.25)

foreach(var MANIFEST CONTROL STAGE OUTPUT DPKG_DEB FAKEROOT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_package.cmake: ${var} is not set")
  endif()
endforeach()

# 2024-01-01 00:00:00 UTC: the package's time when the source has no other to give.
set(fallback_epoch 1704067200)
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "build_package.cmake: SOURCE_DATE_EPOCH '${epoch}' is not a count of seconds")
  endif()
else()
  set(epoch "")
  if(GIT AND SOURCE_DIR)
    execute_process(
      COMMAND "${GIT}" -C "${SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE epoch
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch ${fallback_epoch})
  endif()
endif()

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
    list(LENGTH fields count)
    if(count GREATER 2)
      list(GET fields 2 owner)
      if(owner STREQUAL "mobile")
        list(APPEND mobile_items "${STAGE}${folder}")
      elseif(NOT owner STREQUAL "root")
        message(FATAL_ERROR "build_package.cmake: unknown owner '${owner}' in '${entry}'")
      endif()
    endif()
  else()
    message(FATAL_ERROR "build_package.cmake: unknown manifest entry '${entry}'")
  endif()
endforeach()

# One fakeroot session gives mobile its items and builds the archive, in which everything else
# is root's as on the device, whoever builds; gzip keeps unpacking quick for the tests, which
# install the package into every fresh device.
set(script "set -e\n")
foreach(var STAGE OUTPUT DPKG_DEB)
  string(REPLACE "'" "'\\''" quoted_${var} "${${var}}")
endforeach()
# No item newer than the package's time; modes that the builder's umask has no say in: folders
# and programs 0755, other files 0644.
string(APPEND script "chmod -R u+rwX,go=rX '${quoted_STAGE}'\n")
string(APPEND script "find '${quoted_STAGE}' -newermt @${epoch} -exec touch -h -d @${epoch} {} +\n")
foreach(item IN LISTS mobile_items)
  string(REPLACE "'" "'\\''" quoted "${item}")
  string(APPEND script "chown 501:501 '${quoted}'\n")
endforeach()
string(APPEND script "SOURCE_DATE_EPOCH=${epoch} '${quoted_DPKG_DEB}' -Zgzip --build '${quoted_STAGE}' '${quoted_OUTPUT}.partial' >/dev/null\n")
file(WRITE "${OUTPUT}.build.sh" "${script}")
execute_process(
  COMMAND "${FAKEROOT}" -- sh "${OUTPUT}.build.sh"
  RESULT_VARIABLE result)
file(REMOVE "${OUTPUT}.build.sh")
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.partial")
  message(FATAL_ERROR "build_package.cmake: dpkg-deb failed (${result})")
endif()
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
