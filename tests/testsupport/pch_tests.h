// Precompiled once for the harness and reused by every test executable.
#include <memory>

#include <QtCore>
#include <QtGui>
#include <QtTest>
#include <QtWidgets>
