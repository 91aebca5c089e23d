brevado_add_test(tst_pagekinds SOURCES tst_pagekinds.cpp tst_providerhelper.cpp ../ptkpage/tst_ptkcopy.cpp)
