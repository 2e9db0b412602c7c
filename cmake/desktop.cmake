# What a desktop needs of an installed game: the menu entry, the icon in the hicolor sizes and
# as SVG (drawn at build time from assets/icon.txt), the AppStream data and the manual page.

# The AppStream id: the web address's host in reverse order (org.example.kavorimentas for
# kavorimentas.example.org), with the game's name at the end when the host does not end in it.
string(REGEX REPLACE "^[A-Za-z][A-Za-z0-9+.-]*://" "" web_host "${KAVORIMENTAS_WEB_ADDRESS}")
string(REGEX REPLACE "[/:?#].*$" "" web_host "${web_host}")
string(REGEX REPLACE "^www\\." "" web_host "${web_host}")
string(TOLOWER "${web_host}" web_host)
string(REPLACE "-" "_" web_host "${web_host}")
string(REPLACE "." ";" id_parts "${web_host}")
list(REMOVE_ITEM id_parts "")
list(REVERSE id_parts)
list(LENGTH id_parts id_length)
if(id_length EQUAL 0)
  message(FATAL_ERROR "KAVORIMENTAS_WEB_ADDRESS has no host: ${KAVORIMENTAS_WEB_ADDRESS}")
endif()
list(GET id_parts -1 id_last)
if(NOT id_last STREQUAL "kavorimentas" OR id_length EQUAL 1)
  list(APPEND id_parts kavorimentas)
endif()
list(JOIN id_parts "." KAVORIMENTAS_APP_ID)
set(KAVORIMENTAS_WEB_ROOT "${KAVORIMENTAS_WEB_ADDRESS}")
if(NOT KAVORIMENTAS_WEB_ROOT MATCHES "/$")
  string(APPEND KAVORIMENTAS_WEB_ROOT "/")
endif()

set(icon_source ${CMAKE_SOURCE_DIR}/assets/icon.txt)
set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files)
foreach(pixels 16 32 48 64 128 256)
  set(icon ${icon_dir}/${pixels}x${pixels}/apps/kavorimentas.png)
  add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${pixels}x${pixels}/apps
      COMMAND draw_icon ${icon_source} ${icon} ${pixels}
      DEPENDS draw_icon ${icon_source}
      COMMENT "Drawing the ${pixels}x${pixels} icon")
  list(APPEND icon_files ${icon})
endforeach()
set(icon_svg ${icon_dir}/scalable/apps/kavorimentas.svg)
add_custom_command(OUTPUT ${icon_svg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/scalable/apps
    COMMAND draw_icon ${icon_source} ${icon_svg}
    DEPENDS draw_icon ${icon_source}
    COMMENT "Drawing the scalable icon")
add_custom_target(icons ALL DEPENDS ${icon_files} ${icon_svg})

set(KAVORIMENTAS_RELEASE_DATE "2026-12-22")  # of version 1.99, in the AppStream data and the manual page
configure_file(desktop/kavorimentas.desktop ${CMAKE_BINARY_DIR}/${KAVORIMENTAS_APP_ID}.desktop COPYONLY)
configure_file(desktop/kavorimentas.metainfo.xml.in ${CMAKE_BINARY_DIR}/${KAVORIMENTAS_APP_ID}.metainfo.xml @ONLY)
configure_file(docs/kavorimentas.6.in ${CMAKE_BINARY_DIR}/kavorimentas.6 @ONLY)

install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/${KAVORIMENTAS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${KAVORIMENTAS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/kavorimentas.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
