#ifndef BREVADO_TESTS_COUNTINGPAGES_H
#define BREVADO_TESTS_COUNTINGPAGES_H

#include <QObject>
#include <QString>

#include "Kernel/IPageHolds.h"
#include "Kernel/IPagePart.h"

// Page objects as the page caches see them, shared by the tests and the cache
// benchmarks. A target that uses them lists this header among its sources, so
// that moc sees it.

// A page object whose picture and widget holds are plain counters; it lists
// itself as "page <number> (<form>)". Make one per page, with the holds the
// test starts from.
class CountingPage : public QObject, public IPageHolds
{
    Q_OBJECT
    Q_INTERFACES(IPageHolds)

public:
    // number names the page in its listing line; both counts start at holds.
    explicit CountingPage(int number = 0, int holds = 0) : m_Images(holds), m_Widgets(holds), m_Number(number) {}

    void ReleaseImage() override { --m_Images; }
    void ReleaseWidget() override { --m_Widgets; }
    void ReleaseBoth() override
    {
        --m_Images;
        --m_Widgets;
    }
    int ImageRefcount() const override { return m_Images; }
    int WidgetRefcount() const override { return m_Widgets; }
    QString Peek(int form) override { return QStringLiteral("page %1 (%2)").arg(m_Number).arg(form); }

    int m_Images;
    int m_Widgets;

private:
    int m_Number;
};

// A page picture or page widget that knows only its kind and its page: a
// cache handed one keeps that page's matching hold.
class FakePagePart : public QObject, public IPagePart
{
    Q_OBJECT
    Q_INTERFACES(IPagePart)

public:
    FakePagePart(EPagePart kind, QObject* page) : m_Kind(kind), m_Page(page) {}

    EPagePart PagePart() const override { return m_Kind; }
    QObject* PageObject() const override { return m_Page; }

private:
    EPagePart m_Kind;
    QObject* m_Page;
};

#endif
