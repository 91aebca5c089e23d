#ifndef BREVADO_PAGEKINDS_CPLUGINPAGEWIDGET_H
#define BREVADO_PAGEKINDS_CPLUGINPAGEWIDGET_H

#include <QObject>
#include <QString>

#include "flipview/CPageWidget.h"

class IContent;
class IPluginPageFactory;

// The base every page kind derives its page widget from, with what the kinds
// ask of their page: its content, its factory and its file. A kind's factory
// makes one in CreateWidget for the page object that asks; that page object
// keeps it.
class CPluginPageWidget : public CPageWidget
{
    Q_OBJECT

public:
    // mode becomes the widget's mode word (PWF_FAST_LOAD: load at once on
    // the calling thread). The widget never attaches itself to the page
    // object: the page object keeps what the factory returns.
    CPluginPageWidget(QObject* page, int mode);
    ~CPluginPageWidget() override;

    CPluginPageWidget(const CPluginPageWidget&) = delete;
    CPluginPageWidget& operator=(const CPluginPageWidget&) = delete;

    // The content's factory; null without content.
    IPluginPageFactory* PageFactory() const;
    // The path of the page's file; empty when the content is not a page file.
    QString ContentUrl() const;
    // The page's index within its content.
    int RelativePageNum() const;
    QString Docbase() const;
};

#endif
