# The stand-in platform as one shared library. Each framework folder is an object library
# of its own (so a framework can be compiled alone: `--target brimolt_fw_<folder>`), and
# every .cpp in it is part of the platform library. The pure cores above are static
# libraries linked in (caseless matching, which suite code calls, is an object library whose
# objects are all part of the platform library).
# FFmpeg's libraries read, encode and remux audio for AVFoundation and the music library. The
# imported target is global so that tests can read the files the platform writes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libavutil libswresample)
set(BRIMOLT_PLATFORM_FRAMEWORKS runtime substrate dyld foundation corefoundation dispatch device uikit
    mediaplayer messageui preferences mobilecoreservices avfoundation)
set(platform_objects "")
foreach(fw ${BRIMOLT_PLATFORM_FRAMEWORKS})
  file(GLOB fw_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${fw}/*.cpp)
  if(fw_sources)
    add_library(brimolt_fw_${fw} OBJECT ${fw_sources})
    target_include_directories(brimolt_fw_${fw} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(core brimolt_plist brimolt_caseless brimolt_image)
      if(TARGET ${core})
        target_link_libraries(brimolt_fw_${fw} PRIVATE ${core})
      endif()
    endforeach()
    if(fw STREQUAL "avfoundation" OR fw STREQUAL "mediaplayer")
      target_link_libraries(brimolt_fw_${fw} PRIVATE PkgConfig::LIBAV)
    endif()
    list(APPEND platform_objects $<TARGET_OBJECTS:brimolt_fw_${fw}>)
  endif()
endforeach()
add_library(brimolt_platform SHARED ${platform_objects})
target_include_directories(brimolt_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brimolt_platform PUBLIC ${CMAKE_DL_LIBS} Threads::Threads)
target_link_libraries(brimolt_platform PRIVATE PkgConfig::LIBAV)
foreach(core brimolt_plist brimolt_caseless brimolt_image)
  if(TARGET ${core})
    target_link_libraries(brimolt_platform PRIVATE ${core})
    # Framework headers include the cores' headers, so their include folders are public.
    target_include_directories(brimolt_platform PUBLIC $<TARGET_PROPERTY:${core},INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
endforeach()
