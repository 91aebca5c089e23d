#ifndef BREVADO_PTKPAGE_CPTKPGWIDGET_H
#define BREVADO_PTKPAGE_CPTKPGWIDGET_H

#include <QObject>

#include "flipview/CPgWidget.h"

class CpwPtk;
class QEvent;
class QPainter;

// The on-screen widget of a free-form or picture page lying open in the
// book. It renders its page widget's page (background, then the items or
// the invalid-page picture) and saves the page on request. Selecting and
// editing the items arrive with the page editor.
class CPtkPgWidget : public CPgWidget
{
    Q_OBJECT

public:
    // Becomes the on-screen widget of pageWidget (a CpwPtk), hidden.
    explicit CPtkPgWidget(QObject* pageWidget);
    ~CPtkPgWidget() override;

    CPtkPgWidget(const CPtkPgWidget&) = delete;
    CPtkPgWidget& operator=(const CPtkPgWidget&) = delete;

    CpwPtk* PageWidget() const;
    // Renders the page at the page widget's size (this widget's when the
    // page widget has none) into the page widget's page image.
    void DrawPage();
    // Draws the invalid-page picture centred, for an unreadable page.
    void CleanPage(QPainter& painter);
    // Writes the page file.
    void Save() override;

protected:
    // SavePageFile writes the page file; RedrawPagePicture re-renders the
    // book's page picture 20 ms later.
    void customEvent(QEvent* event) override;
};

#endif
