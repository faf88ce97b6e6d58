# The string bundle "com.velmorin.shared.MR" and the analytics configuration live in the main
# bundle folder, the folder that holds the executable: MR finds every *.bundle below it, and
# the analytics layer reads Analytics.json from it.
set(_mr_name com.velmorin.shared.MR.bundle)
# A new localisation adds its <lang>.lproj/Localizable.json here.
set(_mr_files
  Info.json
  en.lproj/Localizable.json
)
set(_analytics_src ${CMAKE_CURRENT_LIST_DIR}/Analytics.json)

# In the build tree: beside every executable of the application and the tests.
set(_exe_dirs ${CMAKE_BINARY_DIR}/host ${CMAKE_BINARY_DIR}/tests)
set(_mr_commands)
set(_mr_sources)
foreach(_dir ${_exe_dirs})
  list(APPEND _mr_commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${_dir}/${_mr_name})
  foreach(_file ${_mr_files})
    cmake_path(GET _file PARENT_PATH _sub)
    list(APPEND _mr_commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}/${_mr_name}/${_sub}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/MR.bundle/${_file} ${_dir}/${_mr_name}/${_sub})
  endforeach()
  list(APPEND _mr_commands COMMAND ${CMAKE_COMMAND} -E copy ${_analytics_src} ${_dir}/Analytics.json)
endforeach()
foreach(_file ${_mr_files})
  list(APPEND _mr_sources ${CMAKE_CURRENT_LIST_DIR}/MR.bundle/${_file})
endforeach()

set(_mr_stamp ${CMAKE_BINARY_DIR}/velmorin_mr_bundle.stamp)
add_custom_command(OUTPUT ${_mr_stamp}
  ${_mr_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${_mr_stamp}
  DEPENDS ${_mr_sources} ${_analytics_src}
  COMMENT "Laying out ${_mr_name} beside the executables"
  VERBATIM)
add_custom_target(velmorin_mr_bundle ALL DEPENDS ${_mr_stamp})
# Every executable links the module, so building any of them lays out the bundle.
add_dependencies(velmorin_shared velmorin_mr_bundle)

# In the installed tree: beside the installed executable.
foreach(_file ${_mr_files})
  cmake_path(GET _file PARENT_PATH _sub)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/MR.bundle/${_file}
    DESTINATION ${VELMORIN_INSTALL_APPDIR}/${_mr_name}/${_sub})
endforeach()
install(FILES ${_analytics_src} DESTINATION ${VELMORIN_INSTALL_APPDIR})
