# Read by cpack before it makes a package: a Debian package installs into
# /usr, so its programs must have been built to look for their data there.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "A Debian package installs into /usr, but this build looks for its data under "
                      "${CPACK_PACKAGING_INSTALL_PREFIX}: make the package in the build of the package preset.")
endif()
