# Each target's include root: a folder in the build tree that exposes only the target's own folder, so that
# "render/camera.h" resolves only for code that links the library that owns it.

# muzu_include_root(<target> [HEADERS <header>...])
# Links the calling folder (or, with HEADERS, only those of its headers, for a folder that several libraries
# share) under its path from the source root, into <target>'s own root. The root is public to what links a
# library and private to an executable.
function(muzu_include_root target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS")
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # Made afresh on each configure, so that a header dropped from the list is no longer found.
  file(REMOVE_RECURSE ${root})
  if(arg_HEADERS)
    foreach(header ${arg_HEADERS})
      get_filename_component(header_folder ${root}/${folder}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${header_folder})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL EXECUTABLE)
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
