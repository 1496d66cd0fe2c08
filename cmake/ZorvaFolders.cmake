# Deliverables and business folders.
#
# A deliverable is one plug-in library. What it carries is gathered in two interface targets:
#   <deliverable>_headers  the include folders of all its business folders, plus frame,
#                          framework and platform: what a window of the library compiles against;
#   <deliverable>_windows  the objects of all its business folders, plus the headers: what the
#                          plug-in, and any test or benchmark of its windows, links.
# Each business folder is an object library that compiles against the headers of its
# deliverables and links nothing itself, so windows of one library call each other across
# folders in both directions: every object meets every other at the one link step of the
# library (or test program), with no cycle between targets and no link order to keep.

function(zorva_deliverable name)
  add_library(${name}_headers INTERFACE)
  target_link_libraries(${name}_headers INTERFACE frame framework platform)
  add_library(${name}_windows INTERFACE)
  target_link_libraries(${name}_windows INTERFACE ${name}_headers)
endfunction()

# zorva_business_folder(<target> <deliverable>...)
# Declares the current folder as a business folder carried by the given deliverables. Its
# sources are the folder's own .cpp and .h files (a plug-in's Entries.cpp stays with the
# plug-in). A folder without sources yet declares nothing but its include folder.
function(zorva_business_folder target)
  if(NOT ARGN)
    message(FATAL_ERROR "zorva_business_folder(${target}): name the deliverables that carry it")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/Entries\\.cpp$")
  foreach(deliverable IN LISTS ARGN)
    target_include_directories(${deliverable}_headers INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${target} OBJECT ${sources})
  foreach(deliverable IN LISTS ARGN)
    target_link_libraries(${target} PUBLIC ${deliverable}_headers)
    target_link_libraries(${deliverable}_windows INTERFACE ${target} $<TARGET_OBJECTS:${target}>)
  endforeach()
endfunction()
