# `cpack -G DEB` in the build folder packages what `cmake --install` puts
# in place, under /usr.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "recip-largest developers <recip-largest@example.org>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "two small console programs: a rational number's inverse, the largest of three")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
recip asks, in Spanish, for the numerator and the denominator of a rational
number and prints its inverse, the two values exchanged. largest reads three
integers and prints the largest on a line of its own. Both read only
standard input and write only standard output. The package also holds
largest.o, the compiled and unlinked translation unit of largest, and a
manual page for each program.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Like a distribution's own packages: the programs without their symbol
# tables.  largest.o is installed as a plain file and keeps its own.
set(CPACK_STRIP_FILES ON)

# Dependencies come from the programs' own shared libraries, which
# dpkg-shlibdeps (Debian package dpkg-dev) reads off them; CPack needs file
# (Debian package file) to tell which installed files are programs.
find_program(DPKG_SHLIBDEPS_COMMAND dpkg-shlibdeps)
find_program(FILE_COMMAND file)
if(DPKG_SHLIBDEPS_COMMAND AND FILE_COMMAND)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS "dpkg-shlibdeps or file not found (Debian packages dpkg-dev, file): "
                   "Debian packages made here will name no dependencies")
endif()

include(CPack)
