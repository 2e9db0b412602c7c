# The one rule for the build's own tools (tools/CMakeLists.txt): a native build makes them as a
# part of itself; a cross build makes them for the build machine, as a project of their own
# beside its build folder, and names them by the same targets, so that every build runs them
# the same way.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(host_tools_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(host_tool_names make_picture draw_icon pack_ico)
  set(host_tool_files)
  foreach(tool ${host_tool_names})
    list(APPEND host_tool_files ${host_tools_dir}/${tool})
  endforeach()
  # Without the cross build's toolchain: the tools run here.
  ExternalProject_Add(host_tools
      SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools
      BINARY_DIR ${host_tools_dir}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      BUILD_BYPRODUCTS ${host_tool_files})
  foreach(tool ${host_tool_names})
    add_executable(${tool} IMPORTED GLOBAL)
    set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${host_tools_dir}/${tool})
    add_dependencies(${tool} host_tools)
  endforeach()
else()
  add_subdirectory(tools)
endif()
