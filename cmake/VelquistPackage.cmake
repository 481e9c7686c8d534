# The Debian package: `cpack -G DEB` in a build folder after building the program and its icons
# (scripts/package.sh does all of it). It holds only what `cmake --install` puts in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquist)
set(CPACK_PACKAGE_VENDOR "Velquist developers")
set(VELQUIST_PACKAGE_MAINTAINER "Velquist developers <velquist@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${VELQUIST_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop diary with a Japanese interface")
# One line of the control file per string.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Velquist keeps one diary entry per calendar day (title, body, weather and"
    "two short free fields), picked on a month calendar. Entries are searched by"
    "words or dates, the same day is listed for past years, files are attached"
    "to a day, entries for coming days are shown as a schedule, and the whole"
    "diary is backed up to a folder and restored from it. The whole interface"
    "is in Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Libraries come from dpkg-shlibdeps; the Japanese faces are looked up by name at run time, so
# no library pulls them in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# Qt's own dialogs in Japanese, opening attached files in their programs, the window on a
# Wayland desktop, and Japanese input: ibus reaches Qt 6 through Qt's own plugin, fcitx5 only
# through its Qt 6 front end.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, xdg-utils, qt6-wayland, fcitx5-frontend-qt6 | ibus")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
