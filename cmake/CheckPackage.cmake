# Builds the Debian package of the build BUILD_DIR into WORK, unpacks it
# there and checks what it holds: the file name with the project's version,
# dependencies computed from the binaries plus those loaded at run time, the
# programs and data under /usr, a zorvik-cli that runs from the unpacked tree
# and prints the same trend table as the build tree's, and a valid desktop
# entry.
#   cmake -DBUILD_DIR=... -DWORK=... -DVERSION=... -DFIXTURE=... -P CheckPackage.cmake
function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND cpack -G DEB -B "${WORK}/out" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  fail("cpack failed (${status}):\n${out}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb "${WORK}/out/zorvik_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made "${WORK}/out/*.deb")
  fail("no ${deb}; made: ${made}")
endif()

execute_process(COMMAND dpkg-deb -f "${deb}" Version Depends OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Version: ${VERSION}")
  fail("package version is not ${VERSION}:\n${fields}")
endif()
# The packages the programs need: those dpkg-shlibdeps computes from the
# libraries the binaries link, then those added by hand for what is loaded at
# run time or run beside them. A package missing or one not expected fails.
set(expected fonts-wqy-microhei libc6 libcurl4 libgcc-s1 libqt6core6 libqt6dbus6 libqt6gui6 libqt6svg6 libqt6widgets6
             libsqlite3-0 libstdc++6 python3)
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
string(REGEX REPLACE "^Depends: " "" depends "${depends}")
string(REPLACE ", " ";" entries "${depends}")
set(names)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE " .*" "" name "${entry}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
if(NOT names STREQUAL expected)
  fail("the dependencies are ${names}, not ${expected}:\n${fields}")
endif()
# libcurl is loaded by name, so only the package can ask for the version that
# takes CURLOPT_PROTOCOLS_STR.
list(FIND entries "libcurl4 (>= 7.85)" at)
if(at EQUAL -1)
  fail("the dependencies do not ask for libcurl4 7.85 or newer:\n${fields}")
endif()

set(root "${WORK}/root")
execute_process(COMMAND dpkg-deb -x "${deb}" "${root}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("dpkg-deb -x failed: ${status}")
endif()
foreach(file usr/bin/zorvik usr/bin/zorvik-cli usr/share/zorvik/dmjx.txt usr/share/zorvik/fake_market.py
             usr/share/doc/zorvik/index.html usr/share/applications/zorvik.desktop
             usr/share/icons/hicolor/scalable/apps/zorvik.svg)
  if(NOT EXISTS "${root}/${file}")
    fail("missing from the package: /${file}")
  endif()
endforeach()

execute_process(COMMAND "${root}/usr/bin/zorvik-cli" --version OUTPUT_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT said STREQUAL "zorvik-cli ${VERSION}\n")
  fail("zorvik-cli --version from the package said '${said}' (${status})")
endif()
execute_process(COMMAND "${root}/usr/bin/zorvik-cli" trend --period day --input "${FIXTURE}"
                OUTPUT_VARIABLE packaged RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT packaged MATCHES "^row,date,open,high,low,close,")
  fail("zorvik-cli trend from the package failed (${status}):\n${packaged}")
endif()
execute_process(COMMAND "${BUILD_DIR}/zorvik-cli" trend --period day --input "${FIXTURE}" OUTPUT_VARIABLE built)
if(NOT packaged STREQUAL built)
  fail("the packaged zorvik-cli prints another trend table than the build tree's")
endif()

set(entry "${root}/usr/share/applications/zorvik.desktop")
execute_process(COMMAND desktop-file-validate "${entry}" RESULT_VARIABLE status OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
  fail("desktop-file-validate: ${said}")
endif()
file(STRINGS "${entry}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=/usr/bin/zorvik")
  fail("the desktop entry runs '${exec}', not /usr/bin/zorvik")
endif()
file(REMOVE_RECURSE "${WORK}")
