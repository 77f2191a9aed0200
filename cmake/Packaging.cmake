# Installing the program as a desktop program, and its Debian package.
#
# `cmake --install` (GNUInstallDirs) puts the program into bin, the udev rule
# into udev's rules folder, the desktop entry, the icons (drawn by
# tools/imagegen at the icon theme's usual sizes), the AppStream metadata,
# the manual page and the package's documents under share. CPack's DEB
# generator makes vornexa_<version>_<arch>.deb of the same files, with the
# run-time dependencies computed from the binary (dpkg-shlibdeps) and no
# maintainer scripts: the desktop's menu, icon and AppStream caches follow
# through their own packages' dpkg triggers, and udev reads a changed rules
# folder again at its next device event, so the rule applies from the next
# time the processor is plugged in. scripts/package.sh builds it.
#
# `install` does not build everything first (tests and benchmarks are not
# installed); build the program, or run scripts/package.sh, before it.

include(GNUInstallDirs)

set(VX_APP_ID com.zq.vornexa)
set(VX_LINUX_DIR ${CMAKE_SOURCE_DIR}/resources/linux)
set(VX_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package-files)
set(VX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VX_PACKAGE_MAINTAINER "ZQ VORNEXA developers <vornexa@zq.example>"
    CACHE STRING "The Debian package's maintainer (name <address>)")
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# udev's rules folder: the udevdir that udev's pkg-config file names.
if(NOT VORNEXA_UDEVDIR)
  pkg_get_variable(_vx_udevdir udev udevdir)
  if(_vx_udevdir)
    set(VORNEXA_UDEVDIR ${_vx_udevdir} CACHE PATH "udev's folder (its rules go into rules.d)")
  else()
    set(VORNEXA_UDEVDIR lib/udev CACHE PATH "udev's folder (its rules go into rules.d)")
    message(STATUS "udev's pkg-config file (package udev) not found: its rules are installed "
                   "under <prefix>/lib/udev/rules.d")
  endif()
endif()
set(VX_UDEV_RULES_DIR ${VORNEXA_UDEVDIR}/rules.d)
if(IS_ABSOLUTE "${VX_UDEV_RULES_DIR}")
  set(VX_UDEV_RULES_PATH ${VX_UDEV_RULES_DIR})
else()
  set(VX_UDEV_RULES_PATH ${CMAKE_INSTALL_PREFIX}/${VX_UDEV_RULES_DIR})
endif()

# Debian's hardening for the installed program: fortified memory and string
# functions in its own code (optimised builds), and every relocation bound
# at start so that they can be made read-only. The sanitizers bring checks
# of their own.
if(NOT VORNEXA_SANITIZE)
  foreach(_vx_target device widgets editors app vornexa)
    target_compile_definitions(${_vx_target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endforeach()
  target_link_options(vornexa PRIVATE LINKER:-z,now)
endif()

install(TARGETS vornexa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VX_LINUX_DIR}/60-vornexa.rules DESTINATION ${VX_UDEV_RULES_DIR})
install(FILES ${VX_LINUX_DIR}/${VX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VX_LINUX_DIR}/${VX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons, drawn whenever the generator changes.
set(_vx_icons)
foreach(size ${VX_ICON_SIZES})
  set(_vx_icon ${VX_PACKAGE_DIR}/icons/hicolor/${size}x${size}/apps/${VX_APP_ID}.png)
  list(APPEND _vx_icons ${_vx_icon})
  install(FILES ${_vx_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(
  OUTPUT ${_vx_icons}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:vx_imagegen> --app-icon ${VX_PACKAGE_DIR}/icons ${VX_APP_ID} ${VX_ICON_SIZES}
  DEPENDS vx_imagegen
  COMMENT "Drawing the program's icons"
  VERBATIM)

# The manual page and the documents, compressed as Debian keeps them (no
# name or time stamp in the gzip header, so the package is reproducible).
find_program(VX_GZIP gzip REQUIRED)
if(VX_ICON_FONT AND EXISTS "${VX_ICON_FONT}")
  # The icon font is embedded in the program: its licence goes along.
  file(READ /usr/share/doc/fonts-font-awesome/copyright _vx_fa_copyright)
  string(FIND "${_vx_fa_copyright}" "\nLicense: OFL-1.1\n" _vx_ofl REVERSE)
  set(VX_EMBEDDED_COPYRIGHT "
Files: embedded resource :/Theme/fontawesome-webfont.ttf
Copyright: 2012-2018 Dave Gandy
License: OFL-1.1
Comment: Font Awesome's icon font, taken from Debian's fonts-font-awesome.
")
  if(_vx_ofl GREATER -1)
    string(SUBSTRING "${_vx_fa_copyright}" ${_vx_ofl} -1 _vx_ofl_text)
    string(APPEND VX_EMBEDDED_COPYRIGHT "${_vx_ofl_text}")
  endif()
else()
  set(VX_EMBEDDED_COPYRIGHT "")
endif()
configure_file(${VX_LINUX_DIR}/copyright.in ${VX_PACKAGE_DIR}/copyright @ONLY)
configure_file(${VX_LINUX_DIR}/changelog.in ${VX_PACKAGE_DIR}/changelog @ONLY)
configure_file(${VX_LINUX_DIR}/vornexa.1.in ${VX_PACKAGE_DIR}/vornexa.1 @ONLY)
set(_vx_gz)
foreach(doc changelog vornexa.1)
  add_custom_command(
    OUTPUT ${VX_PACKAGE_DIR}/${doc}.gz
    COMMAND ${VX_GZIP} -9nkf ${VX_PACKAGE_DIR}/${doc}
    DEPENDS ${VX_PACKAGE_DIR}/${doc}
    COMMENT "Compressing ${doc}"
    VERBATIM)
  list(APPEND _vx_gz ${VX_PACKAGE_DIR}/${doc}.gz)
endforeach()
add_custom_target(vx_package_files ALL DEPENDS ${_vx_icons} ${_vx_gz})
install(FILES ${VX_PACKAGE_DIR}/vornexa.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VX_PACKAGE_DIR}/copyright ${VX_PACKAGE_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE VX_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(VX_DEB_FILE vornexa_${PROJECT_VERSION}_${VX_DEB_ARCH}.deb)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornexa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ZQ)
set(CPACK_PACKAGE_CONTACT "${VX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The style sheet names WenQuanYi Micro Hei for the Chinese texts; the
# window's "Arial" is drawn in a font of the same widths where one is there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuner for a six-output car-audio signal processor")
# The extended description, one paragraph a line group (CPack indents it and
# marks the empty line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VORNEXA tunes the ZQ car-audio digital signal processor live over USB HID:
the EQ of each output with a response graph whose band points can be
dragged, crossovers, gains, mute, solo, polarity, bass phase, time
alignment with a listening-position editor, the input source, the mixer,
master volume and link groups.

It reads and writes the device's presets, saves and opens preset files,
restores factory settings, locks the tuning data with a password and
updates the processor's firmware. The package's udev rule lets the user at
the desktop open the processor without root.")
include(CPack)
