brevado_add_test(tst_model SOURCES tst_attributeitems.cpp tst_geometry.cpp tst_parsers.cpp tst_booksettings.cpp tst_opfpackage.cpp)
brevado_add_test(tst_content SOURCES tst_contenttree.cpp tst_contentkinds.cpp tst_loadthreadwait.cpp contentfixtures.h)
