# The Debian packages, made by CPack from what cmake --install puts in place
# (scripts/package.sh configures for /usr and runs cpack -G DEB):
#   tavrel          the window, tavrel-sim, the desktop entry, the icon, the
#                   AppStream metadata and the manual pages
#   python3-tavrel  the Python package, for Debian's python3
# Their library dependencies are worked out by dpkg-shlibdeps.
include(GNUInstallDirs)

set(TAVREL_MAINTAINER "Tavrel developers <tavrel@example.org>" CACHE STRING
    "The Debian packages' maintainer, name and address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrel developers")
set(CPACK_PACKAGE_CONTACT ${TAVREL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tavrel)
if(TAVREL_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tavrel_2.10_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVREL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAVREL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_TAVREL_PACKAGE_NAME tavrel)
set(CPACK_DEBIAN_TAVREL_PACKAGE_SECTION science)
# The window is Japanese unless the desktop is English: without a Japanese
# font its texts are boxes. Qt's own Japanese texts serve its file dialogs.
set(CPACK_DEBIAN_TAVREL_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_TAVREL_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_COMPONENT_TAVREL_DESCRIPTION
"queueing simulator for teaching, with a window and a headless runner
Tavrel simulates multi-server waiting lines (Erlang arrivals; exponential,
Erlang, uniform or constant service; s servers; an unbounded line or a
capacity), draws the line length and the servers' busy periods, and sets the
measured values beside what queueing theory predicts. A batch sweeps several
parameters, many trials each, with confidence intervals and a warm-up period.
.
This package holds the window (tavrel) and the headless runner (tavrel-sim).")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tavrel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
# The extension module is built for this interpreter's version alone (a
# build without the Python package packs no python3-tavrel).
if(TAVREL_PYTHON)
  string(REPLACE "." ";" python_version "${TAVREL_PYTHON_VERSION}")
  list(GET python_version 0 python_major)
  list(GET python_version 1 python_minor)
  math(EXPR python_next_minor "${python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${python_major}.${python_minor}~), python3 (<< ${python_major}.${python_next_minor}), python3-numpy, python3-pandas")
endif()
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-distributed")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
"queueing simulator for teaching - Python package
Tavrel simulates multi-server waiting lines and sets the measured values
beside what queueing theory predicts.
.
This package holds the Python package tavrel: single runs, sweeps of many
runs on threads or a Dask cluster into a pandas DataFrame, and their
replication summary.")
# Python writes compiled files beside the package's sources when it first
# imports it; they are made at install and removed before removal, as
# Debian's Python packages do, so that removing the package leaves nothing.
# (dpkg knows them by their file names alone.)
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/python3-tavrel/postinst ${CMAKE_CURRENT_LIST_DIR}/python3-tavrel/prerm)

# Each package's copyright and changelog, as Debian asks for, with the terms
# of the code compiled into the programs from Random123 and pybind11.
execute_process(COMMAND date -u -R -d ${TAVREL_RELEASE_DATE} OUTPUT_VARIABLE TAVREL_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(doc_dir ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${doc_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${doc_dir}/changelog.gz
  COMMAND gzip -9nf --keep ${doc_dir}/changelog
  DEPENDS ${doc_dir}/changelog)
add_custom_target(tavrel_changelog ALL DEPENDS ${doc_dir}/changelog.gz)
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright copyright)
file(READ /usr/share/doc/librandom123-dev/copyright random123_copyright)
file(WRITE ${doc_dir}/tavrel/copyright "${copyright}
The Philox4x32-10 generator is Random123's, compiled into the programs:

${random123_copyright}")
install(FILES ${doc_dir}/tavrel/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrel COMPONENT tavrel)
if(TAVREL_PYTHON)
  file(READ /usr/share/doc/pybind11-dev/copyright pybind11_copyright)
  file(WRITE ${doc_dir}/python3-tavrel/copyright "${copyright}
The Philox4x32-10 generator is Random123's, compiled into the module:

${random123_copyright}
The module's bindings are made with pybind11:

${pybind11_copyright}")
  install(FILES ${doc_dir}/python3-tavrel/copyright ${doc_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-tavrel COMPONENT python)
endif()

include(CPack)
