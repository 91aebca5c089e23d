#include "pagekinds/CPluginPageWidget.h"

CPluginPageWidget::CPluginPageWidget(QObject* page, int flags)
    : CPageWidget(page, flags)
{
}

CPluginPageWidget::~CPluginPageWidget() = default;
