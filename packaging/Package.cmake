# Debian packages through CPack: cpack -G DEB in the build folder (./dev package).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarel)
set(CPACK_PACKAGE_VERSION
    ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_VENDOR "Tessarel developers")
set(CPACK_PACKAGE_CONTACT "Tessarel developers <tessarel@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/tessarel/tessarel")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
if(TESSAREL_GUI)
    set(CPACK_COMPONENTS_ALL signature desktop)
else()
    set(CPACK_COMPONENTS_ALL signature)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE tessarel)

set(CPACK_DEBIAN_SIGNATURE_PACKAGE_NAME tessarel-signature)
set(CPACK_COMPONENT_SIGNATURE_DESCRIPTION
    "CANopen Safety encoder configuration signatures, command line
tessarel-signature computes the configuration signatures (CRC-16) of a
CANopen Safety (EN 50325-5) encoder: SRDO 1 and 2 and the safety position
and speed configuration. It checks every parameter against the values the
encoder accepts, and checks and signs device configuration files (DCF).
.
This package holds the command line program alone, without a desktop, for
servers and production test benches.")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME tessarel)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DESKTOP_DEPENDS signature)
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
    "CANopen Safety encoder configuration signatures
Tessarel computes the configuration signatures (CRC-16) of a CANopen Safety
(EN 50325-5) encoder: SRDO 1 and 2 and the safety position and speed
configuration. Type the parameters, and the window checks each against the
values the encoder accepts and shows the signature to write into the device.
.
This package holds the window; it depends on tessarel-signature, the same
calculation on the command line.")

include(CPack)
