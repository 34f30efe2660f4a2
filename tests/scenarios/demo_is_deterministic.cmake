# Runs the demo twice: both runs must succeed and print the same, and nothing printed may
# depend on the host (temporary folders, addresses).
#   cmake -DSIMULATOR=<brimolt-sim> -P demo_is_deterministic.cmake
foreach(run first second)
  execute_process(COMMAND ${SIMULATOR} demo RESULT_VARIABLE status OUTPUT_VARIABLE output_${run}
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the demo failed (${status}):\n${output_${run}}\n${errors}")
  endif()
endforeach()
if(NOT output_first STREQUAL output_second)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/demo-first.txt "${output_first}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/demo-second.txt "${output_second}")
  message(FATAL_ERROR "two runs of the demo printed different things: see demo-first.txt and demo-second.txt "
                      "in ${CMAKE_CURRENT_BINARY_DIR}")
endif()
foreach(host_detail "brimolt-sim-" "/tmp/" "0x")
  string(FIND "${output_first}" "${host_detail}" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${output_first}" ${at} 80 context)
    message(FATAL_ERROR "the demo printed a detail of the host (${host_detail}): ${context}")
  endif()
endforeach()
