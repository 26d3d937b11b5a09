# Cross build: the program, the wine-tier tests and the end-to-end tests.
enable_language(RC)
set(PYTHON /usr/bin/python3)  # Debian's, which has fontTools
set(ASSET_DIR ${CMAKE_BINARY_DIR}/res)
set(WIN_LIBS comctl32 comdlg32 winmm gdi32 user32 advapi32 shell32 ole32 kernel32)
set(STATIC_LINK -static -static-libgcc -static-libstdc++)

add_custom_command(OUTPUT ${ASSET_DIR}/clock.ico ${ASSET_DIR}/chime.wav
  COMMAND ${PYTHON} ${CMAKE_SOURCE_DIR}/tools/gen_assets.py ${ASSET_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_assets.py
  COMMENT "Drawing the icon and the chime")
add_custom_target(assets ALL DEPENDS ${ASSET_DIR}/clock.ico ${ASSET_DIR}/chime.wav)

# The talking clock's words, beside the executable.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/male/timeis.wav ${CMAKE_BINARY_DIR}/female/timeis.wav
  COMMAND ${CMAKE_SOURCE_DIR}/tools/gen_voices ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_voices
  COMMENT "Recording the male and female voices")
# The desktop clock's font files and their licences, beside the executable.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/DTFont1.fnt ${CMAKE_BINARY_DIR}/DTFont2.fnt
  COMMAND ${PYTHON} ${CMAKE_SOURCE_DIR}/tools/gen_fonts.py ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_fonts.py
  COMMENT "Making the desktop clock fonts")
add_custom_target(fonts ALL DEPENDS ${CMAKE_BINARY_DIR}/DTFont1.fnt ${CMAKE_BINARY_DIR}/DTFont2.fnt)
add_custom_target(voices ALL DEPENDS ${CMAKE_BINARY_DIR}/male/timeis.wav ${CMAKE_BINARY_DIR}/female/timeis.wav)

# The manifest carries the version as its assembly's version.
configure_file(res/caldrin.manifest.in ${ASSET_DIR}/caldrin.manifest @ONLY)

# The resource script is compiled into an object library so that the program
# and every test program carry the same icon, sound and dialog templates.
add_library(cv_resources OBJECT res/caldrin.rc)
target_include_directories(cv_resources PRIVATE ${ASSET_DIR} ${CMAKE_SOURCE_DIR}/res ${CV_GENERATED_DIR})
set_source_files_properties(res/caldrin.rc PROPERTIES
  OBJECT_DEPENDS "${ASSET_DIR}/clock.ico;${ASSET_DIR}/chime.wav;${ASSET_DIR}/caldrin.manifest;${CV_GENERATED_DIR}/app/version.h")
add_dependencies(cv_resources assets)

add_library(cv_core STATIC ${CORE_SOURCES})
target_include_directories(cv_core PUBLIC ${CMAKE_SOURCE_DIR} ${CV_GENERATED_DIR})

# The libraries form layers; each links only the ones below it:
#   cv_core    the platform-free core
#   cv_ground  app/'s Win32 ground: settings, clock texts, DPI, the user's
#              front, the system DLLs, and the program's name, handles and
#              paths (GDI wrappers are header-only)
#   faces      cv_titlebar, cv_desktop, cv_speech, cv_dialogs, each on the ground
#   cv_shell   the main window and the tray, over every face (the entry point,
#              app/winmain.cpp, is the program's own)
set(CV_GROUND_SOURCES app/program_win.cpp app/settings_win.cpp app/clock_texts_win.cpp app/dpi_win.cpp app/front_win.cpp
  app/system_dlls_win.cpp)
set(CV_SHELL_SOURCES app/main_window_win.cpp app/tray_win.cpp)
# app/ holds both layers: a new Win32 file there must be given to one of them.
file(GLOB app_win_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app/*_win.cpp)
list(REMOVE_ITEM app_win_sources ${CV_GROUND_SOURCES} ${CV_SHELL_SOURCES})
if(app_win_sources)
  message(FATAL_ERROR "Put ${app_win_sources} into CV_GROUND_SOURCES or CV_SHELL_SOURCES (cmake/windows.cmake)")
endif()

add_library(cv_ground STATIC ${CV_GROUND_SOURCES})
target_link_libraries(cv_ground PUBLIC cv_core)
set(CV_FACE_LIBS cv_titlebar cv_desktop cv_speech cv_dialogs)
foreach(folder titlebar desktop speech dialogs)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*_win.cpp)
  add_library(cv_${folder} STATIC ${sources})
  target_link_libraries(cv_${folder} PUBLIC cv_ground)
endforeach()
add_library(cv_shell STATIC ${CV_SHELL_SOURCES})
target_link_libraries(cv_shell PUBLIC ${CV_FACE_LIBS})
set(CV_LIBS cv_shell ${CV_FACE_LIBS} cv_ground cv_core ${WIN_LIBS})

# The build holds the layers to that: each library is linked whole into a
# small program with nothing but the libraries below it, so a call from a
# library up into a higher one (or across into another face) stops the build
# with an undefined reference. The libraries go in as files, not as targets,
# so that no link declared above lends the missing symbol.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layer_check.cpp CONTENT "int main() { return 0; }\n")
function(cv_layer_check library)  # ARGN: the libraries below it, nearest first
  set(below)
  foreach(lib ${ARGN})
    list(APPEND below $<TARGET_FILE:${lib}>)
  endforeach()
  add_executable(layer_check_${library} ${CMAKE_BINARY_DIR}/layer_check.cpp)
  target_link_libraries(layer_check_${library} PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:${library}> -Wl,--no-whole-archive ${below} ${WIN_LIBS})
  target_link_options(layer_check_${library} PRIVATE ${STATIC_LINK})
  add_dependencies(layer_check_${library} ${library} ${ARGN})
endfunction()
cv_layer_check(cv_ground cv_core)
foreach(face ${CV_FACE_LIBS})
  cv_layer_check(${face} cv_ground cv_core)
endforeach()
cv_layer_check(cv_shell ${CV_FACE_LIBS} cv_ground cv_core)

add_executable(CaldrinVeda WIN32 app/winmain.cpp $<TARGET_OBJECTS:cv_resources>)
target_link_libraries(CaldrinVeda PRIVATE ${CV_LIBS})
target_link_options(CaldrinVeda PRIVATE ${STATIC_LINK})
add_dependencies(CaldrinVeda fonts voices)

# --- Wine prefix: booted once per build, copied for every test process ---
set(WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wineprefix)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/wineprefix.stamp
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-prefix ${WINE_TEMPLATE}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/wineprefix.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-prefix
  COMMENT "Booting the Wine prefix for the tests")
add_custom_target(wineprefix ALL DEPENDS ${CMAKE_BINARY_DIR}/wineprefix.stamp)

# --- GoogleTest, cross-compiled ---
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(TEST_ENV
  CV_WINEPREFIX_TEMPLATE=${WINE_TEMPLATE}
  CV_BUILD_DIR=${CMAKE_BINARY_DIR})

add_library(cv_testsupport STATIC tests/wine/support_session.cpp tests/wine/support_gauges.cpp
  tests/wine/support_windows.cpp tests/wine/support_dialogs.cpp tests/wine/audio.cpp tests/wine/day.cpp
  tests/e2e/e2e.cpp)
# version: the package test reads the executables' VERSIONINFO.
target_link_libraries(cv_testsupport PUBLIC ${CV_LIBS} gtest version)
target_include_directories(cv_testsupport PUBLIC ${CMAKE_SOURCE_DIR})

# One program per file: each runs in its own copy of the prefix, on its own
# X server, so foreground windows and registries never meet. A program whose
# tests fall into several concerns keeps them in files of their own beside
# its NAME_test.cpp, listed in <target>_PARTS: one program and one ctest still.
set(wine_desktop_clock_test_PARTS tests/wine/desktop_clock_place.cpp tests/wine/desktop_clock_stacking.cpp
  tests/wine/desktop_clock_fonts.cpp)
set(wine_caption_test_PARTS tests/wine/caption_left_behind.cpp tests/wine/caption_mirrored.cpp)
function(cv_wine_tests label folder)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*_test.cpp)
  foreach(test ${tests})
    get_filename_component(name ${test} NAME_WE)
    set(target ${label}_${name})
    add_executable(${target} ${test} ${${target}_PARTS} $<TARGET_OBJECTS:cv_resources>)
    target_link_libraries(${target} PRIVATE cv_testsupport gtest_main)
    target_link_options(${target} PRIVATE ${STATIC_LINK})
    add_dependencies(${target} CaldrinVeda desktop_standin wineprefix voices fonts)
    if(label STREQUAL "e2e")
      add_dependencies(${target} dist)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${label} ENVIRONMENT "${TEST_ENV}" TIMEOUT 600)
  endforeach()
endfunction()
cv_wine_tests(wine wine)
cv_wine_tests(e2e e2e)
# What tools/test also runs on the clang build (build/clang), so that a fault
# only one compiler's code shows is caught: the start-up, every face opened,
# the exe's header and import table (the planted-DLL test), and the title text.
# `cmake --build DIR --target smoke` builds just these.
set(CV_SMOKE_TESTS e2e_startup_test e2e_planted_dlls_test e2e_title_text_test)
set_property(TEST ${CV_SMOKE_TESTS} APPEND PROPERTY LABELS smoke)
add_custom_target(smoke)
add_dependencies(smoke ${CV_SMOKE_TESTS})
# The talking clock at a real quarter hour: Wine's clock is set to 13:44 by
# its time zone (tools/wine-run), and the test waits for 13:45.
set_tests_properties(e2e_quarter_hour_test PROPERTIES ENVIRONMENT "${TEST_ENV};CV_LOCAL_TIME=13:44")
# Wine takes the user locale from LANG: the date text in Russian, whose
# month names change form next to a day.
set_tests_properties(wine_date_text_test PROPERTIES ENVIRONMENT "${TEST_ENV};LANG=ru_RU.UTF-8;LC_ALL=ru_RU.UTF-8")

# The DPI tier: the caption overlay, the desktop clock, the dialogs and the
# tray icon at 100 %, 125 %, 150 % and 200 % display scaling, each DPI in a
# prefix of its own (Wine reads LogPixels only when it starts).
set(CV_TIER_DPIS 96 120 144 192)
add_executable(wine_dpi_tier tests/wine/dpi_tier.cpp tests/wine/dpi_tier_caption.cpp
  tests/wine/dpi_tier_desktop_clock.cpp tests/wine/dpi_tier_dialogs.cpp $<TARGET_OBJECTS:cv_resources>)
target_link_libraries(wine_dpi_tier PRIVATE cv_testsupport gtest_main)
target_link_options(wine_dpi_tier PRIVATE ${STATIC_LINK})
add_dependencies(wine_dpi_tier CaldrinVeda fonts)
foreach(dpi ${CV_TIER_DPIS})
  set(prefix ${CMAKE_BINARY_DIR}/wineprefix-${dpi}dpi)
  add_custom_command(OUTPUT ${prefix}.stamp
    COMMAND ${CMAKE_SOURCE_DIR}/tools/make-prefix ${prefix} ${dpi}
    COMMAND ${CMAKE_COMMAND} -E touch ${prefix}.stamp
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-prefix
    COMMENT "Booting a Wine prefix at ${dpi} DPI")
  add_custom_target(wineprefix_${dpi}dpi ALL DEPENDS ${prefix}.stamp)
  add_dependencies(wine_dpi_tier wineprefix_${dpi}dpi)
  add_test(NAME wine_dpi_${dpi} COMMAND wine_dpi_tier)
  set_tests_properties(wine_dpi_${dpi} PROPERTIES LABELS wine TIMEOUT 600 ENVIRONMENT
    "CV_WINEPREFIX_TEMPLATE=${prefix};CV_BUILD_DIR=${CMAKE_BINARY_DIR};CV_DPI=${dpi}")
endforeach()

# The shell desktop that Wine lacks, for the tests and for running on Linux.
add_executable(desktop_standin WIN32 tools/desktop_standin.cpp app/front_win.cpp app/system_dlls_win.cpp)
target_link_libraries(desktop_standin PRIVATE comctl32 user32 gdi32)
target_link_options(desktop_standin PRIVATE ${STATIC_LINK})

# Yes to the power-off question ends the whole Wine session: it runs on a
# session of its own.
add_test(NAME wine_power_off_yes
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/wine/power_off_yes.sh ${CMAKE_SOURCE_DIR}/tools/wine-run
          $<TARGET_FILE:wine_actions_test>)
set_tests_properties(wine_power_off_yes PROPERTIES LABELS wine ENVIRONMENT "${TEST_ENV}" TIMEOUT 200)

# Remote control for the demo in tools/run.
add_executable(cvctl tools/cvctl.cpp)
target_link_libraries(cvctl PRIVATE user32 gdi32)
target_link_options(cvctl PRIVATE ${STATIC_LINK})

# A day of ticks in fast-forward: the stretch in ctest puts cvctl's window in
# front; the whole day is a benchmark, run by tools/benchmark and not by ctest.
add_dependencies(wine_day_test cvctl)
add_executable(wine_day_benchmark tests/wine/day_benchmark.cpp $<TARGET_OBJECTS:cv_resources>)
target_link_libraries(wine_day_benchmark PRIVATE cv_testsupport)
target_link_options(wine_day_benchmark PRIVATE ${STATIC_LINK})
add_dependencies(wine_day_benchmark CaldrinVeda desktop_standin cvctl wineprefix voices fonts)

# tools/run with a display: its Exit leaves the person's other programs of
# the session running. It runs this tree's programs in a prefix of its own.
add_test(NAME scripts_run_exit
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run_exit_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${WINE_TEMPLATE})
set_tests_properties(scripts_run_exit PROPERTIES LABELS scripts TIMEOUT 200)
# tools/run interrupted (Ctrl+C, TERM, HUP) and started a second time while
# it runs: it ends exactly what it started, and a second run starts nothing.
add_test(NAME scripts_run_interrupt
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run_interrupt_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${WINE_TEMPLATE})
set_tests_properties(scripts_run_interrupt PROPERTIES LABELS scripts TIMEOUT 300)
# tools/run and tools/benchmark on a bad day, with wine, Xvfb and the build
# replaced: a clock that never shows or never ends, a display taken, options
# that are wrong.
add_test(NAME scripts_run_faults COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run_faults_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(scripts_run_faults PROPERTIES LABELS scripts TIMEOUT 200)

# Windows packages: the portable zip and the installer (cmake --build build/win --target dist).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/CaldrinVeda-${PROJECT_VERSION}-setup.exe
                          ${CMAKE_BINARY_DIR}/dist/CaldrinVeda-${PROJECT_VERSION}-portable.zip
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-dist ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
  DEPENDS CaldrinVeda fonts voices ${CMAKE_SOURCE_DIR}/tools/make-dist ${CMAKE_SOURCE_DIR}/tools/installer.nsi
          ${CMAKE_SOURCE_DIR}/tools/portable-readme.txt
  COMMENT "Packing the portable zip and the installer")
add_custom_target(dist ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/CaldrinVeda-${PROJECT_VERSION}-setup.exe)

# DLLs named like system DLLs, of the kind a browser leaves beside a portable
# copy in Downloads: each leaves a marker file when it is loaded. Built into
# a folder of their own, so that no test program meets them by accident.
foreach(dll winmm comctl32 shcore)
  add_library(planted_${dll} SHARED tests/e2e/planted_dll.c)
  set_target_properties(planted_${dll} PROPERTIES OUTPUT_NAME ${dll} PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/planted)
  target_link_options(planted_${dll} PRIVATE -static-libgcc)
  add_dependencies(e2e_planted_dlls_test planted_${dll})
endforeach()
