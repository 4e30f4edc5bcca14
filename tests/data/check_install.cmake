# Installs the build into a scratch prefix and checks that every file of an
# installed copy lands where desktops, AppStream and man look for it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPPSTREAM_ID=... -DLIBEXECDIR=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(expected
  bin/ferrowick-config
  ${LIBEXECDIR}/ferrowick-config/ferrowick-config-window
  share/applications/${APPSTREAM_ID}.desktop
  share/metainfo/${APPSTREAM_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/ferrowick-config.svg
  share/man/man1/ferrowick-config.1)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/ferrowick-config.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ from the expected ones:\n${installed}")
endif()

# The entry starts the installed executable with no argument (any would become
# the player name), names the window class the program sets and sits in one
# menu; the metadata launches that entry.
file(READ ${PREFIX}/share/applications/${APPSTREAM_ID}.desktop entry)
foreach(line "Exec=ferrowick-config\n" "Icon=ferrowick-config\n" "StartupWMClass=ferrowick-config\n"
             "Categories=Game;\n")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(READ ${PREFIX}/share/metainfo/${APPSTREAM_ID}.metainfo.xml metadata)
foreach(line "<launchable type=\"desktop-id\">${APPSTREAM_ID}.desktop</launchable>"
             "<project_license>MIT</project_license>")
  string(FIND "${metadata}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the AppStream metadata lacks ${line}")
  endif()
endforeach()

# The installed executable finds its window program: on a platform nobody
# sees, the window shows and the run ends with the line that says so.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PREFIX}/bin/ferrowick-config
  ERROR_VARIABLE said OUTPUT_QUIET RESULT_VARIABLE code)
string(FIND "${said}" "nobody can choose one on the offscreen platform" at)
if(NOT code EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "the installed editor did not show its window (exit code ${code}):\n${said}")
endif()
file(REMOVE_RECURSE ${PREFIX})
