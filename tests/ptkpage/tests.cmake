brevado_add_test(tst_ptkpage SOURCES tst_ptkcopy.cpp)
