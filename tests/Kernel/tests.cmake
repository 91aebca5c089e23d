brevado_add_test(tst_kernel SOURCES tst_prompter.cpp tst_userfolders.cpp tst_services.cpp tst_inifile.cpp tst_imagelistening.cpp tst_cursors.cpp tst_thread.cpp tst_pagecaches.cpp tst_picturecaches.cpp tst_systemeventchannel.cpp tst_launching.cpp tst_picturefiles.cpp tst_pictureturns.cpp tst_namedfiles.cpp tst_picturememory.cpp tst_numbers.cpp)
# The turns of JPEG data are checked against the library's own transform.
target_link_libraries(tst_kernel PRIVATE PkgConfig::TURBOJPEG)
brevado_add_test(tst_runtime SOURCES EntryProbe.h tst_runtime.cpp tst_workerthread.cpp tst_idling.cpp tst_systemevents.cpp tst_savedialog.cpp tst_startdialog.cpp)
brevado_add_test(tst_loading SOURCES tst_loadscheduler.cpp tst_loadthread.cpp LoadTestSupport.h tst_animationthread.cpp tst_music.cpp tst_fmtrace.cpp)
# The program's real entry in a process of its own, for tst_runtime; built
# into the program's folder like the program, so it finds its folder too.
add_executable(runtime_entry_probe ${CMAKE_CURRENT_LIST_DIR}/entry_probe.cpp)
target_link_libraries(runtime_entry_probe PRIVATE brevado_core)
set_target_properties(runtime_entry_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BREVADO_RUNTIME_DIR})
add_dependencies(tst_runtime runtime_entry_probe)
