# Installs the build BUILD_DIR into a fresh PREFIX and checks the layout the
# program relies on: the programs in bin/, and beside them in share/ the
# bundled directory, the demo server, the documentation page, the desktop
# entry naming the installed program, and the icon.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DWITH_GUI=ON|OFF -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected bin/zorvik-cli share/zorvik/dmjx.txt share/zorvik/fake_market.py share/doc/zorvik/index.html)
if(WITH_GUI)
  list(APPEND expected bin/zorvik share/applications/zorvik.desktop
       share/icons/hicolor/scalable/apps/zorvik.svg)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "missing after install: ${file}")
  endif()
endforeach()
foreach(program bin/zorvik-cli share/zorvik/fake_market.py)
  execute_process(COMMAND test -x "${PREFIX}/${program}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "not executable after install: ${program}")
  endif()
endforeach()
if(WITH_GUI)
  file(STRINGS "${PREFIX}/share/applications/zorvik.desktop" exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=${PREFIX}/bin/zorvik")
    message(FATAL_ERROR "desktop entry runs '${exec}', not the installed program")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
