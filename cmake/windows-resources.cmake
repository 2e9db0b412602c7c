# The exe's resources: the icon (drawn by draw_icon in the sizes Windows shows, packed by
# pack_ico), the version information and the manifest (UTF-8 code page, sharp pixels).
set(windows_dir ${CMAKE_BINARY_DIR}/windows)
set(ICON_FILE ${windows_dir}/kavorimentas.ico)
set(MANIFEST_FILE ${windows_dir}/kavorimentas.exe.manifest)
set(ico_pngs)
foreach(pixels 16 32 48 256)
  list(APPEND ico_pngs ${icon_dir}/${pixels}x${pixels}/apps/kavorimentas.png)
endforeach()
add_custom_command(OUTPUT ${ICON_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_dir}
    COMMAND pack_ico ${ICON_FILE} ${ico_pngs}
    DEPENDS pack_ico ${ico_pngs}
    COMMENT "Packing the Windows icon")
configure_file(desktop/windows/kavorimentas.exe.manifest.in ${MANIFEST_FILE} @ONLY)
configure_file(desktop/windows/kavorimentas.rc.in ${windows_dir}/kavorimentas.rc @ONLY)
set_source_files_properties(${windows_dir}/kavorimentas.rc PROPERTIES OBJECT_DEPENDS "${ICON_FILE};${MANIFEST_FILE}")
target_sources(kavorimentas PRIVATE ${windows_dir}/kavorimentas.rc)
add_dependencies(kavorimentas icons)
