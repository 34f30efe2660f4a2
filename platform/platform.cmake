# The stand-in platform as one shared library. Each framework is a folder; every .cpp in
# the listed folders is part of the library (the pure cores above are static libraries).
set(BRIMOLT_PLATFORM_FRAMEWORKS runtime substrate foundation corefoundation dispatch device uikit
    mediaplayer messageui preferences mobilecoreservices)
set(platform_sources "")
foreach(fw ${BRIMOLT_PLATFORM_FRAMEWORKS})
  file(GLOB fw_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${fw}/*.cpp)
  list(APPEND platform_sources ${fw_sources})
endforeach()
add_library(brimolt_platform SHARED ${platform_sources})
target_include_directories(brimolt_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brimolt_platform PUBLIC ${CMAKE_DL_LIBS} Threads::Threads)
foreach(core brimolt_plist brimolt_image)
  if(TARGET ${core})
    target_link_libraries(brimolt_platform PRIVATE ${core})
  endif()
endforeach()
