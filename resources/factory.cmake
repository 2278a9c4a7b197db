# Factory data beside <build>/bin: settings, images, the shipped add-ons, an empty textures folder and
# the translations that lrelease compiles from resources/translations/*.ts.
set(HALVERO_FACTORY_OUTPUTS)
foreach(folder settings images)
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${folder}/*)
  foreach(src ${files})
    get_filename_component(name ${src} NAME)
    set(dst ${CMAKE_BINARY_DIR}/${folder}/${name})
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
      DEPENDS ${src} VERBATIM)
    list(APPEND HALVERO_FACTORY_OUTPUTS ${dst})
  endforeach()
endforeach()
# The shipped add-on packages, each in a folder of its own below <build>/addons, with their files.
file(GLOB_RECURSE addon_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/addons/*)
foreach(src ${addon_files})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/resources/addons ${src})
  set(dst ${CMAKE_BINARY_DIR}/addons/${rel})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} VERBATIM)
  list(APPEND HALVERO_FACTORY_OUTPUTS ${dst})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/textures ${CMAKE_BINARY_DIR}/translations)

find_program(HALVERO_LRELEASE NAMES lrelease-qt6 lrelease PATHS /usr/lib/qt6/bin /usr/lib/qt6/libexec REQUIRED)
# Compiles .ts files into .qm files in the given folder; the outputs land in the named variable.
function(halvero_compile_translations out_var folder)
  set(outputs)
  foreach(ts ${ARGN})
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${folder}/${name}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${HALVERO_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND outputs ${qm})
  endforeach()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

file(GLOB HALVERO_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/translations/*.ts)
halvero_compile_translations(HALVERO_QM_FILES ${CMAKE_BINARY_DIR}/translations ${HALVERO_TS_FILES})
add_custom_target(halvero_factory_data ALL DEPENDS ${HALVERO_FACTORY_OUTPUTS} ${HALVERO_QM_FILES})
