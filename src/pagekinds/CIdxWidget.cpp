#include "pagekinds/CIdxWidget.h"

CIdxWidget::CIdxWidget(QObject* pageWidget) : CPgWidget(pageWidget) {}

CIdxWidget::~CIdxWidget() = default;
