brevado_add_test(tst_mainwindow SOURCES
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
    tst_pagecommands.cpp)
