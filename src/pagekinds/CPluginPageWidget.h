#ifndef BREVADO_PAGEKINDS_CPLUGINPAGEWIDGET_H
#define BREVADO_PAGEKINDS_CPLUGINPAGEWIDGET_H

#include <QObject>

#include "flipview/CPageWidget.h"

// The base every page kind derives its page widget from; it keeps the page
// kinds apart from the page-flip engine's own widget class. A kind's factory
// makes one in CreateWidget for the page object that asks.
class CPluginPageWidget : public CPageWidget
{
    Q_OBJECT

public:
    CPluginPageWidget(QObject* page, int flags);
    ~CPluginPageWidget() override;

    CPluginPageWidget(const CPluginPageWidget&) = delete;
    CPluginPageWidget& operator=(const CPluginPageWidget&) = delete;
};

#endif
