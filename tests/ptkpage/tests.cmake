brevado_add_test(tst_ptkpage SOURCES tst_ptkeditor.cpp tst_ptkcopy.cpp tst_ptkutil.cpp tst_ptkitems.cpp tst_ptkpage.cpp tst_ptkframe.cpp tst_ptkanno.cpp tst_ptkprint.cpp tst_rtf.cpp)
