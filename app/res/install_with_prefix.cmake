# Run by `cmake --install` (and so by CPack): writes the launcher and the
# desktop entry with the absolute paths of the prefix being installed to.
cmake_path(ABSOLUTE_PATH QUOR_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH QUOR_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE datadir)
set(QUOR_PROGRAM "${bindir}/Quor")
set(QUOR_LAUNCHER "${bindir}/quor-start")
include("${QUOR_RES_SOURCE_DIR}/desktop_exec.cmake")
quor_desktop_exec(QUOR_LAUNCHER_EXEC "${QUOR_LAUNCHER}")
set(QUOR_SHARE_DIR "${datadir}/quor")
configure_file("${QUOR_RES_SOURCE_DIR}/quor-start.in" "${QUOR_STAGE_DIR}/quor-start" @ONLY)
configure_file("${QUOR_RES_SOURCE_DIR}/quor.desktop.in" "${QUOR_STAGE_DIR}/${QUOR_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${bindir}" TYPE PROGRAM FILES "${QUOR_STAGE_DIR}/quor-start")
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${QUOR_STAGE_DIR}/${QUOR_APP_ID}.desktop")
