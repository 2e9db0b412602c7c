# The console fonts the platform reads, by their file names in Debian's console-data and
# console-setup-linux: the one list that the font loader (through the generated
# console_fonts.h) and the page build read.
set(KAVORIMENTAS_LARGE_FONT default8x16.psf.gz)
set(KAVORIMENTAS_CP850_FONT cp850-8x14.psf.gz)
set(KAVORIMENTAS_CP865_FONT cp865-8x14.psf.gz)
set(KAVORIMENTAS_CONSOLE_FONT_FILES ${KAVORIMENTAS_LARGE_FONT} ${KAVORIMENTAS_CP850_FONT} ${KAVORIMENTAS_CP865_FONT})
configure_file(${CMAKE_SOURCE_DIR}/src/platform/console_fonts.h.in ${CMAKE_BINARY_DIR}/generated/console_fonts.h @ONLY)
