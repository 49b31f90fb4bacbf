# cpack: the Debian package of what cmake --install installs, under /usr.
#   cmake --build <build> && cpack --config <build>/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dyewell)
set(CPACK_PACKAGE_VERSION ${DYEWELL_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR Quillmoor)
set(CPACK_PACKAGE_CONTACT "Ida Lark <ida@quillmoor.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries from what the program really links (dpkg-shlibdeps), and
# the fonts its dialogs are laid out with; links open with xdg-open. The
# desktop portal's colour picker is asked through libsystemd's D-Bus
# client, which the program loads only then (dpkg-shlibdeps does not see
# it): without it, Wayland sessions read the screen as X11 does.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libsystemd0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picker with a screen magnifier")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Dyewell is a compact colour tool: one small window that holds a foreground
and a background colour, with red, green and blue sliders and fields to
edit them and a sample display that shows the pair together.
.
It picks the colour of any pixel on the screen, through a magnifier if
wanted, shows the values in decimal or hexadecimal, keeps colours on the
web-safe grid, and copies the colour to the clipboard as text in a format
of the user's own.")
include(CPack)
