# Two runs of the demo (kept by run_demo.cmake) must have printed the same thing.
#   cmake -DFIRST=<file> -DSECOND=<file> -P demo_is_deterministic.cmake
file(READ ${FIRST} first)
file(READ ${SECOND} second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs of the demo printed different things: compare ${FIRST} and ${SECOND}")
endif()
