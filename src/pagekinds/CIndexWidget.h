#ifndef BREVADO_PAGEKINDS_CINDEXWIDGET_H
#define BREVADO_PAGEKINDS_CINDEXWIDGET_H

#include <QObject>
#include <QPoint>

#include "pagekinds/CIdxWidget.h"

class CIndexContent;
class QPainter;

// The on-screen widget of one index page: it makes and places that page's
// lines in their columns and draws the title and letter headings. A CwIndex
// makes it before its page is loaded or printed, or CpfIndex::CreatePgWidget
// does.
class CIndexWidget : public CIdxWidget
{
    Q_OBJECT

public:
    // pageWidget is the CwIndex it shows.
    explicit CIndexWidget(QObject* pageWidget);
    ~CIndexWidget() override;

    CIndexWidget(const CIndexWidget&) = delete;
    CIndexWidget& operator=(const CIndexWidget&) = delete;

    // The index is generated from the album's order: pages are not cut
    // or pasted from it.
    bool doesAcceptDrops() override;
    // After a rename the lines are made again from the index's layout, which
    // the numbering sorted anew; a rewritten picture changes nothing here.
    bool FollowPageFile(IContent* content, bool rewritten, int turnedDegrees) override;
    // Title and headings with the page's corner at the painter's origin;
    // width is the page widget's.
    void DrawIndex(QPoint point, QPainter* painter, int width);

    static constexpr int kCursorId = -19693;

    int m_CursorId = kCursorId;
    // Not owned.
    CIndexContent* m_pContent = nullptr;

private:
    // The lines of this index page, made anew from the index's layout.
    void MakeLines();
};

#endif
