# Run without root's override capabilities, so that folders the tests lock
# stay locked (withoutdac.sh).
brevado_add_test(tst_tools
    SOURCES tst_digitallineedit.cpp tst_picturedialogs.cpp tst_photoprint.cpp tst_folderview.cpp tst_foldertree.cpp tst_folderchooser.cpp FolderFixture.h
    tst_imageconverting.cpp
    tst_navtools.cpp
    WRAPPER sh ${CMAKE_CURRENT_LIST_DIR}/withoutdac.sh)
