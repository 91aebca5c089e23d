brevado_add_test(tst_mainwindow PER_CLASS SOURCES
    MainWindowFixture.h
    tst_mainframe.cpp
    tst_mainmenus.cpp
    tst_maintoolbar.cpp
    tst_albumcommands.cpp
    tst_fileservices.cpp
    tst_mainitems.cpp
    tst_mainprint.cpp
    tst_commandsoffered.cpp
    tst_mainslots.cpp
    tst_fliphistory.cpp
    tst_mainmusic.cpp
    tst_pagecommands.cpp
    # The page-command receiver.
    tst_pagereceiver.cpp
    # Copying pictures into the album.
    tst_copyfrom.cpp
    # Batch copy, move and delete.
    tst_batchfiles.cpp
    # Renaming and deleting a page's file.
    tst_pagefiles.cpp
    # The album CD options dialog and the hand-over.
    tst_createalbumcd.cpp
    tst_albumcd.cpp
    # The page-properties dialog and command.
    tst_pageproperties.cpp
    # Applying the preferences.
    tst_preferences.cpp
    # Rotating and resizing page pictures.
    tst_picturecommands.cpp)
# A stand-in for the CD-making program, alone in its folder so that a test can
# put it first on PATH under the program's own name.
add_executable(discwright_standin ${CMAKE_CURRENT_LIST_DIR}/discwright_standin.cpp)
target_link_libraries(discwright_standin PRIVATE brevado_core)
set_target_properties(discwright_standin PROPERTIES OUTPUT_NAME discwright
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/standin)
add_dependencies(tst_mainwindow discwright_standin)
brevado_add_test(tst_mainautoflip SOURCES MainWindowFixture.h tst_mainautoflip.cpp)
