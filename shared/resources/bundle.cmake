# Lays out the string bundle "com.velmorin.shared.MR" and the analytics
# configuration beside every executable (the main bundle folder of each).
set(_mr_src ${CMAKE_CURRENT_LIST_DIR}/MR.bundle)
set(_analytics_src ${CMAKE_CURRENT_LIST_DIR}/Analytics.json)
set(_mr_name com.velmorin.shared.MR.bundle)
set(_exe_dirs ${CMAKE_BINARY_DIR}/host ${CMAKE_BINARY_DIR}/tests)
file(GLOB_RECURSE _mr_files CONFIGURE_DEPENDS ${_mr_src}/*)

set(_mr_commands)
foreach(_dir ${_exe_dirs})
  list(APPEND _mr_commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_dir}/${_mr_name}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${_mr_src} ${_dir}/${_mr_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${_analytics_src} ${_dir}/Analytics.json)
endforeach()

set(_mr_stamp ${CMAKE_BINARY_DIR}/velmorin_mr_bundle.stamp)
add_custom_command(OUTPUT ${_mr_stamp}
  ${_mr_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${_mr_stamp}
  DEPENDS ${_mr_files} ${_analytics_src}
  COMMENT "Laying out ${_mr_name} beside the executables"
  VERBATIM)
add_custom_target(velmorin_mr_bundle ALL DEPENDS ${_mr_stamp})
# Every executable links the module, so building any of them lays out the bundle.
add_dependencies(velmorin_shared velmorin_mr_bundle)
