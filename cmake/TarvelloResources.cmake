# Resources compiled into TarvelloApp: the icons drawn by resources/icons.py (PNGs rendered with
# rsvg-convert), the Open Sans Bold face of the system's font package and the German translation.
# Each .qrc of the source tree is copied next to the files the build generates for it, and AUTORCC
# compiles the copies. TarvelloResources.cpp registers them, since a static library's resource
# objects are otherwise dropped by the linker.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) is needed to render the icons; run scripts/install-deps.sh")
endif()
find_file(OPEN_SANS_BOLD OpenSans-Bold.ttf PATHS /usr/share/fonts/truetype/open-sans NO_DEFAULT_PATH)
if(NOT OPEN_SANS_BOLD)
  message(FATAL_ERROR "OpenSans-Bold.ttf (Debian package fonts-open-sans) is missing; run scripts/install-deps.sh")
endif()

set(TARVELLO_RESOURCE_DIR ${CMAKE_BINARY_DIR}/compiled-resources)

# tarvello_add_compiled_resources(<target>): adds the three resource files and their inputs to target.
function(tarvello_add_compiled_resources target)
  set(icons_script ${PROJECT_SOURCE_DIR}/resources/icons.py)
  set(icons_qrc ${PROJECT_SOURCE_DIR}/resources/resources.qrc)
  set(icons_dir ${TARVELLO_RESOURCE_DIR}/resources)
  set(png_sources ${TARVELLO_RESOURCE_DIR}/png-sources)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icons_script} ${icons_qrc})

  execute_process(COMMAND ${Python3_EXECUTABLE} ${icons_script} --list --qrc ${icons_qrc}
    OUTPUT_VARIABLE icon_table RESULT_VARIABLE icon_result)
  if(NOT icon_result EQUAL 0)
    message(FATAL_ERROR "resources/icons.py --list failed")
  endif()
  string(REPLACE "\n" ";" icon_rows "${icon_table}")

  set(drawn)
  set(rendered)
  foreach(row IN LISTS icon_rows)
    if(row STREQUAL "")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${row}")
    list(GET fields 0 kind)
    list(GET fields 1 name)
    list(GET fields 2 width)
    list(GET fields 3 height)
    if(kind STREQUAL "png")
      get_filename_component(stem "${name}" NAME_WE)
      list(APPEND drawn "${png_sources}/${stem}.svg")
      add_custom_command(OUTPUT "${icons_dir}/${name}"
        COMMAND ${RSVG_CONVERT} -w ${width} -h ${height} -f png -o "${icons_dir}/${name}" "${png_sources}/${stem}.svg"
        DEPENDS "${png_sources}/${stem}.svg"
        COMMENT "Rendering ${name}" VERBATIM)
      list(APPEND rendered "${icons_dir}/${name}")
    else()
      list(APPEND drawn "${icons_dir}/${name}")
    endif()
  endforeach()
  add_custom_command(OUTPUT ${drawn}
    COMMAND ${Python3_EXECUTABLE} ${icons_script} --qrc ${icons_qrc} --out ${icons_dir} --sources ${png_sources}
    DEPENDS ${icons_script} ${icons_qrc}
    COMMENT "Drawing the icons" VERBATIM)
  configure_file(${icons_qrc} ${icons_dir}/resources.qrc COPYONLY)

  set(fonts_dir ${TARVELLO_RESOURCE_DIR}/fonts)
  configure_file(${PROJECT_SOURCE_DIR}/fonts/fonts.qrc ${fonts_dir}/fonts.qrc COPYONLY)
  add_custom_command(OUTPUT ${fonts_dir}/OpenSans-Bold.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${OPEN_SANS_BOLD} ${fonts_dir}/OpenSans-Bold.ttf
    DEPENDS ${OPEN_SANS_BOLD} VERBATIM)

  # Entries lupdate marked as vanished belong to forms and classes not built yet: they are
  # compiled in all the same, so that running lupdate early loses no translation.
  set(translations_dir ${TARVELLO_RESOURCE_DIR}/translations)
  configure_file(${PROJECT_SOURCE_DIR}/translations/translations.qrc ${translations_dir}/translations.qrc COPYONLY)
  add_custom_command(OUTPUT ${translations_dir}/german.qm
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/translations/german.ts
      -DOUTPUT=${translations_dir}/german-all.ts -P ${PROJECT_SOURCE_DIR}/cmake/KeepVanishedTranslations.cmake
    COMMAND Qt5::lrelease -silent ${translations_dir}/german-all.ts -qm ${translations_dir}/german.qm
    DEPENDS ${PROJECT_SOURCE_DIR}/translations/german.ts ${PROJECT_SOURCE_DIR}/cmake/KeepVanishedTranslations.cmake
    COMMENT "Compiling the German translation" VERBATIM)

  add_custom_target(${target}CompiledResources
    DEPENDS ${rendered} ${drawn} ${fonts_dir}/OpenSans-Bold.ttf ${translations_dir}/german.qm)
  add_dependencies(${target} ${target}CompiledResources)
  target_sources(${target} PRIVATE ${icons_dir}/resources.qrc ${fonts_dir}/fonts.qrc
    ${translations_dir}/translations.qrc)
endfunction()
