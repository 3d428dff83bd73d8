# What is installed, and the packages made of it: a Debian package on
# Linux, a ZIP for Windows users.

set(ROOTS_VERSION_PATCH 0)
if(PROJECT_VERSION_PATCH)
  set(ROOTS_VERSION_PATCH ${PROJECT_VERSION_PATCH})
endif()

# folders 0755 whatever the umask (under umask 0002 they would be 0775)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # each program's icon, manifest and version information
  enable_language(RC)
  set(roots_about_en "${PROJECT_DESCRIPTION}")
  set(roots_about_ru "Нахождение корня уравнения e^x - e^(-x) - 2 = 0 тремя методами")
  set(roots-trace_about_en "Each pass of the three methods for e^x - e^(-x) - 2 = 0, compared and drawn")
  set(roots-trace_about_ru "Итерации трёх методов для уравнения e^x - e^(-x) - 2 = 0, их сравнение и график")
  foreach(program IN LISTS ROOTS_PROGRAMS)
    set(about_en "${${program}_about_en}")
    set(about_ru "${${program}_about_ru}")
    configure_file(packaging/roots.exe.manifest ${program}.exe.manifest @ONLY)
    configure_file(packaging/roots.rc.in ${program}.rc @ONLY)
    target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
  endforeach()

  # a flat folder: the program, its licence and the Russian instructions,
  # all three opened by a double click
  install(TARGETS ${ROOTS_PROGRAMS} RUNTIME DESTINATION .)
  # with CR LF line ends, as Notepad on older Windows needs them
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  install(FILES docs/README.windows.ru.txt DESTINATION . RENAME README.ru.txt)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip_order.cmake)
else()
  install(TARGETS ${ROOTS_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # a stripped install (cmake --install --strip, the package) also drops
  # the compiler's .comment, as Debian's own packaging does
  install(CODE "set(objcopy \"${CMAKE_OBJCOPY}\")\nset(programs \"${ROOTS_PROGRAMS}\")\nset(bindir \"${CMAKE_INSTALL_BINDIR}\")")
  install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program IN LISTS programs)
        execute_process(COMMAND "${objcopy}" --remove-section=.comment
                                "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${bindir}/${program}"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()
  ]])

  # each program's manual pages, docs/<program>.1.in and
  # docs/<program>.ru.1.in, compressed as Debian keeps them (gzip -n: no
  # name or time inside, so two builds give the same bytes)
  set(gzipped)
  # the English pages' stand-ins for what an ASCII device cannot print
  file(READ docs/ascii.roff ROOTS_ASCII)
  string(STRIP "${ROOTS_ASCII}" ROOTS_ASCII)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS docs/ascii.roff)
  foreach(program IN LISTS ROOTS_PROGRAMS)
    foreach(lang IN ITEMS "" ru)
      set(page ${program}.1)
      set(dir ${CMAKE_INSTALL_MANDIR}/man1)
      if(lang)
        set(page ${program}.${lang}.1)
        set(dir ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
      endif()
      configure_file(docs/${page}.in ${page} @ONLY)
      add_custom_command(OUTPUT ${page}.gz
                         COMMAND gzip -9nc ${page} > ${page}.gz
                         DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${page} VERBATIM)
      list(APPEND gzipped ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
      install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${dir} RENAME ${program}.1.gz)
    endforeach()
  endforeach()

  # usr/share/doc/roots: the machine-readable copyright, the changelog,
  # what changed for users, and the READMEs as a user of the installed
  # program reads them (without how to build it, and with no links into
  # the source tree), all but the copyright compressed as Debian policy asks
  # the maintainer, unless a packager gives one: the Debian source
  # package's, which lintian accepts
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/control maintainer REGEX "^Maintainer: " LIMIT_COUNT 1)
  string(REGEX REPLACE "^Maintainer: " "" maintainer "${maintainer}")
  set(CPACK_PACKAGE_CONTACT "${maintainer}" CACHE STRING "The package's maintainer, name <address>")
  find_program(AWK NAMES awk mawk gawk REQUIRED)
  set(docs ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/NEWS.md.gz)
  add_custom_command(OUTPUT changelog.gz
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
                     DEPENDS packaging/changelog VERBATIM)
  add_custom_command(OUTPUT NEWS.md.gz
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/NEWS.md > NEWS.md.gz
                     DEPENDS NEWS.md VERBATIM)
  foreach(readme IN ITEMS README.md README.ru.md)
    add_custom_command(OUTPUT ${readme}.gz
                       COMMAND ${AWK} -f ${PROJECT_SOURCE_DIR}/cmake/user_readme.awk
                               ${PROJECT_SOURCE_DIR}/${readme} | gzip -9n > ${readme}.gz
                       DEPENDS ${readme} cmake/user_readme.awk VERBATIM)
    list(APPEND docs ${CMAKE_CURRENT_BINARY_DIR}/${readme}.gz)
  endforeach()
  add_custom_target(docs ALL DEPENDS ${gzipped} ${docs})
  install(FILES packaging/debian/copyright ${docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_fixed.cmake)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

# roots-trace's bash completion, where Debian's bash-completion looks for it
if(NOT WIN32)
  install(FILES src/trace/completion.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME roots-trace)
endif()

set(CPACK_PACKAGE_VENDOR "the roots developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
roots is an interactive console program with Russian texts, written for a
course in numerical methods. It finds the root of e^x - e^(-x) - 2 = 0 on
an interval the user types in, by dichotomy (bisection), simple iteration
or Newton's method, in single precision, and prints the root, the value of
the equation there and the number of passes.
.
roots-trace, its companion, shows each pass of a method, compares the
three methods (with the same methods in double precision for contrast),
and writes its tables as CSV and a picture of the convergence as SVG.
A web page, /usr/share/roots/index.html, shows the same in a browser,
from the same code compiled to WebAssembly, and opens from disk.
.
The texts are written in the character set of the terminal's locale
(UTF-8, KOI8-R, CP1251, CP866 and others). Manual pages in English and
Russian.]])
if(NOT WIN32)
  # (roots.exe is stripped when it is linked)
  set(CPACK_STRIP_FILES ON)
endif()
# The release tarball, build/<preset>/roots-<version>.tar.gz: the sources
# of the commit checked out, nothing built (cmake --build --preset release
# --target dist). A build from it needs no git: the packages' dates come
# from the top entry of packaging/changelog.
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_custom_target(dist
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
            --prefix=roots-${PROJECT_VERSION}/ -o ${PROJECT_BINARY_DIR}/roots-${PROJECT_VERSION}.tar.gz HEAD
    COMMENT "roots-${PROJECT_VERSION}.tar.gz from the commit checked out"
    VERBATIM)
endif()
# cpack's own source package (package_source, roots-<version>-Source.tar.gz)
# packs no build folder and no git
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "^${PROJECT_BINARY_DIR}/" "/build/" "/obj-[^/]*/" "/\\\\.git$" "/\\\\.git/"
    "/node_modules/")

# timestamps from the top changelog entry (SOURCE_DATE_EPOCH), read when cpack runs
set(CPACK_ROOTS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_epoch.cmake)
include(CPack)
