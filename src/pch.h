// Precompiled for brevado_core only; every header still includes what it uses.
#include <algorithm>
#include <memory>
#include <vector>

#include <QtCore>
#include <QtGui>
#include <QtWidgets>
