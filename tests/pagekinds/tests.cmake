brevado_add_test(tst_pagekinds SOURCES tst_pagekinds.cpp tst_providerhelper.cpp tst_idxwidget.cpp tst_overview.cpp tst_tocindex.cpp tst_thumbnailmemory.cpp)
