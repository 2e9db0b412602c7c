# The console fonts the platform reads, by their file names in Debian's console-data: the one
# list that the font loader (through the generated console_fonts.h), the page build and the
# package read.
set(KAVORIMENTAS_LARGE_FONT default8x16.psf.gz)
set(KAVORIMENTAS_CP850_FONT cp850-8x14.psf.gz)
set(KAVORIMENTAS_CP865_FONT cp865-8x14.psf.gz)
set(KAVORIMENTAS_CONSOLE_FONT_FILES ${KAVORIMENTAS_LARGE_FONT} ${KAVORIMENTAS_CP850_FONT} ${KAVORIMENTAS_CP865_FONT})
set(KAVORIMENTAS_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Folder of the console fonts put into the page")

# The system's fonts are read where console-data puts them. A build that ships its own copies
# (the Debian package, see debian/README.source) installs them beside the pictures and reads
# them there, so that the game needs no console-data on the machine it is installed on.
option(KAVORIMENTAS_SHIP_FONTS "Install copies of the console fonts beside the pictures and read them there" OFF)
if(KAVORIMENTAS_SHIP_FONTS AND NOT EMSCRIPTEN AND NOT WIN32)
  set(KAVORIMENTAS_FONT_FOLDER ${KAVORIMENTAS_DATA_DIR}/fonts)
  list(TRANSFORM KAVORIMENTAS_CONSOLE_FONT_FILES PREPEND ${KAVORIMENTAS_CONSOLE_FONTS}/ OUTPUT_VARIABLE shipped_fonts)
  install(FILES ${shipped_fonts} DESTINATION ${KAVORIMENTAS_INSTALL_DATADIR}/fonts)
else()
  set(KAVORIMENTAS_FONT_FOLDER /usr/share/consolefonts)
endif()
configure_file(${CMAKE_SOURCE_DIR}/src/platform/console_fonts.h.in ${CMAKE_BINARY_DIR}/generated/console_fonts.h @ONLY)
