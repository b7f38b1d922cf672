# The Debian package that scripts/package builds: what `cmake --install`
# puts, under /usr, with the libraries it links found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME makuedit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for destination roll sign data")
set(CPACK_PACKAGE_DESCRIPTION
    "makuedit edits sign data files (.madt) for a sign-display program: the\n"
    "ordered type and destination faces of a destination roll sign (方向幕),\n"
    "each face's picture and running direction, and the overall settings the\n"
    "display program uses to show them.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "The makuedit developers <makuedit@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see them: the platform plugins the
# windows open through, the Japanese font they are laid out for and the one
# --make-faces draws in, and the reading dictionary opened when a face first
# asks for a Latin line. Qt's Japanese texts for the standard dialogs are
# welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-noto-cjk, libkakasi2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
