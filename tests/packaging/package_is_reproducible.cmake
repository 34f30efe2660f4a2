# Builds the suite's package twice from the same inputs, each into a folder of its own and the
# second a second later, and compares the two byte for byte: nothing in the package may depend
# on when it was built.
#   cmake -DMANIFEST=<file> -DCONTROL=<file> -DBUILD_SCRIPT=<build_package.cmake> -DWORK=<dir>
#         -DDPKG_DEB=<tool> -DFAKEROOT=<tool> -DSOURCE_DIR=<dir> -DGIT=<tool> -P package_is_reproducible.cmake
cmake_minimum_required(VERSION 3.25)

# The package's time comes from the source (its last commit), as on a builder that sets nothing.
unset(ENV{SOURCE_DATE_EPOCH})

file(REMOVE_RECURSE "${WORK}")
foreach(run first second)
  if(run STREQUAL "second")
    execute_process(COMMAND sleep 1)
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DMANIFEST=${MANIFEST} -DCONTROL=${CONTROL} -DSTAGE=${WORK}/${run}/stage
            -DOUTPUT=${WORK}/${run}/brimolt.deb -DDPKG_DEB=${DPKG_DEB} -DFAKEROOT=${FAKEROOT}
            -DSOURCE_DIR=${SOURCE_DIR} -DGIT=${GIT} -P ${BUILD_SCRIPT}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} build of the package failed")
  endif()
endforeach()

execute_process(COMMAND cmp "${WORK}/first/brimolt.deb" "${WORK}/second/brimolt.deb" RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two builds of the package differ (kept in ${WORK})")
endif()
file(REMOVE_RECURSE "${WORK}")
