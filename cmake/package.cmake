# What is installed, and the packages made of it: a Debian package on
# Linux, a ZIP for Windows users.

set(ROOTS_VERSION_PATCH 0)
if(PROJECT_VERSION_PATCH)
  set(ROOTS_VERSION_PATCH ${PROJECT_VERSION_PATCH})
endif()

if(WIN32)
  # version information, shown by Explorer in the file's properties
  enable_language(RC)
  configure_file(packaging/roots.rc.in roots.rc @ONLY)
  target_sources(roots PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/roots.rc)

  # a flat folder: the program, its licence and the Russian instructions,
  # all three opened by a double click
  install(TARGETS roots RUNTIME DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES docs/README.windows.ru.txt DESTINATION . RENAME README.ru.txt)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip_order.cmake)
else()
  install(TARGETS roots RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # a stripped install (cmake --install --strip, the package) also drops
  # the compiler's .comment, as Debian's own packaging does
  install(CODE "set(objcopy \"${CMAKE_OBJCOPY}\")\nset(installed \"${CMAKE_INSTALL_BINDIR}/roots\")")
  install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND "${objcopy}" --remove-section=.comment
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${installed}"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ]])

  # the manual pages, English and Russian, compressed as Debian keeps them
  # (gzip -n: no name or time inside, so two builds give the same bytes)
  set(pages)
  foreach(page IN ITEMS roots.1 roots.ru.1)
    configure_file(docs/${page}.in ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
                       COMMAND gzip -9nc ${page} > ${page}.gz
                       DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${page} VERBATIM)
    list(APPEND pages ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  endforeach()
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/roots.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/roots.ru.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1
          RENAME roots.1.gz)

  # usr/share/doc/roots: the machine-readable copyright (the licence's
  # text taken from LICENSE), the changelog and the READMEs
  set(CPACK_PACKAGE_CONTACT "roots developers <roots@localhost>" CACHE STRING
      "The package's maintainer, name <address>")
  file(READ LICENSE license)
  string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" license "${license}")
  string(REGEX REPLACE "\n+$" "" license "${license}")
  string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " license " ${license}")
  configure_file(packaging/copyright.in copyright @ONLY)
  add_custom_command(OUTPUT changelog.gz
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
                     DEPENDS packaging/changelog VERBATIM)
  add_custom_target(docs ALL DEPENDS ${pages} ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
                README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(EXISTS ${PROJECT_SOURCE_DIR}/README.ru.md)
    install(FILES README.ru.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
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
The texts are written in the character set of the terminal's locale
(UTF-8, KOI8-R, CP1251, CP866 and others). Manual pages in English and
Russian.]])
if(NOT WIN32)
  # (roots.exe is stripped when it is linked)
  set(CPACK_STRIP_FILES ON)
endif()
# timestamps from the top changelog entry (SOURCE_DATE_EPOCH), read when cpack runs
set(CPACK_ROOTS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_epoch.cmake)
include(CPack)
