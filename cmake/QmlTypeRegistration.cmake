# Every project header is included by its path from the source root ("shared/model/Records.h"),
# and that root is the only include folder a target gets from us.
#
# qt_add_qml_module generates <target>_qmltyperegistrations.cpp, which includes each header that
# declares a QML type by its bare file name (moc keeps no folder), and gives the whole target its
# own source folder to find them. Both would let a header be reached under a second name. So,
# after qt_add_qml_module, call velmorin_qml_registration_includes(<target>): it takes the target's
# source folder away again and gives the folders of the target's listed headers to that one
# generated file only. Nothing else, and nothing that links the target, sees those folders.
function(velmorin_qml_registration_includes target)
  string(TOLOWER "${target}_qmltyperegistrations.cpp" name)
  set(registrations ${CMAKE_CURRENT_BINARY_DIR}/${name})
  get_target_property(sources ${target} SOURCES)
  if(NOT registrations IN_LIST sources)
    message(FATAL_ERROR "${target}: qt_add_qml_module no longer generates ${registrations}; "
      "update cmake/QmlTypeRegistration.cmake")
  endif()
  set(header_dirs)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.h$")
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      cmake_path(GET src PARENT_PATH dir)
      list(APPEND header_dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  set_source_files_properties(${registrations} PROPERTIES INCLUDE_DIRECTORIES "${header_dirs}")

  get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
  if(NOT dirs)
    set(dirs)
  endif()
  list(REMOVE_ITEM dirs ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES INCLUDE_DIRECTORIES "${dirs}")
endfunction()
