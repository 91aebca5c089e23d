brevado_add_test(tst_flipview SOURCES tst_flipimage.cpp tst_pageobject.cpp tst_curlgeometry.cpp tst_curlrenderer.cpp curlfixtures.h tst_pagewidget.cpp ImageListenerProbe.h bookfixtures.h)
