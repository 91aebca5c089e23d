/*
 * Adds cover handling on top of the base document's item loading. The base class builds the
 * ordinary pages and leaves free-form items at either end alone; TakeCover turns those into root
 * children through MakeCover, which the two setters use as well. Removal goes through UnInit. The
 * setters and the destructor bracket their edits with Guard and UnGuard, so that views hear of
 * them once.
 */
#include "document/CBookCoverOpf.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include "Kernel/FileImageServices.h"
#include "document/CFlipdoc.h"
#include "document/IContentProvider.h"
#include "model/CContent.h"
#include "model/IOpfPage.h"
#include "model/PageMediaTypes.h"

CBookCoverOpf::CBookCoverOpf(QWidget* widget)
    : CCustomOpf(nullptr)
    , m_Widget(widget)
{
}

CBookCoverOpf::~CBookCoverOpf()
{
    Guard();
    CBookCoverOpf::UnInit(-1);
    UnGuard(0);
}

QString CBookCoverOpf::Descriptor()
{
    return QStringLiteral("");
}

void CBookCoverOpf::CPL_NewContents(IContentProvider* provider)
{
    CCustomOpf::CPL_NewContents(provider);
    if (provider == nullptr || provider->Count() <= 0)
        return;
    // The base class has to run first: it empties and refills the main content and skips the
    // free-form end items taken here.
    TakeCover(provider, 0, true);
    TakeCover(provider, provider->Count() - 1, false);
}

void CBookCoverOpf::TakeCover(IContentProvider* provider, int index, bool front)
{
    IContentProxy* proxy = nullptr;
    IOpfPage* page = provider->GetItem(index, proxy);
    if (page == nullptr)
        return;
    QString href = page->getHref();
    if (!href.isEmpty())
        href = MakeFullPath(href, provider->getBasePath());
    if (page->getMediaType() != kPtkMediaType)
        return;
    IContent*& cover = front ? m_FrontCover : m_BackCover;
    // Counted after the front cover is in place: with front cover and main content under the root
    // it is 2, so the back cover is appended behind both.
    const int position = front ? 0 : m_RootContent->GetContentCount();
    Guard();
    MakeCover(cover, position, href, kPtkMediaType, QStringLiteral(""), QStringLiteral(""),
              front ? QStringLiteral("right") : QStringLiteral("left"));
    UnGuard(0);
    // Attributes come last, so that a stored side or index value overrides what MakeCover set.
    if (cover != nullptr)
        SetContentAttribute(cover, page, provider);
}

IContent* CBookCoverOpf::MakeCover(IContent*& cover, int position, const QString& href, const QString& mediaType,
                                   const QString& text3, const QString& text4, const QString& side)
{
    // An existing cover keeps its node; the href and texts passed in then go unused.
    if (cover == nullptr)
        cover = Guarded_AddContent(0, m_RootContent, position, href, mediaType, text3, text4);
    CContent* node = CContent::FromInterface(cover);
    if (node == nullptr)
        return nullptr;
    node->setPreferredSide(side);
    node->m_Index = false;
    node->GetPage(m_Flipdoc, 0, 0);
    return cover;
}

void CBookCoverOpf::setFrontCover(bool on, int position, const QString& href, const QString& mediaType,
                                  const QString& text3, const QString& text4)
{
    Guard();
    if (on)
        MakeCover(m_FrontCover, position, href, mediaType, text3, text4, QStringLiteral("right"));
    else
        UnInit(3);
    UnGuard(0);
}

void CBookCoverOpf::setBackCover(bool on, int position, const QString& href, const QString& mediaType,
                                 const QString& text3, const QString& text4)
{
    Guard();
    if (on)
        MakeCover(m_BackCover, position, href, mediaType, text3, text4, QStringLiteral("left"));
    else
        UnInit(4);
    UnGuard(0);
}

void CBookCoverOpf::UnInit(int which)
{
    const auto removeCover = [this](IContent*& cover) {
        if (cover == nullptr)
            return;
        IContent* node = cover;
        // Cleared before the discard, which may broadcast: a view asking for the cover then must
        // not get a node on its way out.
        cover = nullptr;
        Guarded_DiscardContent(0, node);
    };
    if (which == -1 || which == 3)
        removeCover(m_FrontCover);
    if (which == -1 || which == 4)
        removeCover(m_BackCover);
    // The whole book let go: nothing of it stays beside the main content,
    // or the next album would show it as a page of its own.
    if (which == -1 && m_RootContent != nullptr) {
        // Runs from the end, because a discard shifts the children behind it.
        for (int i = m_RootContent->GetContentCount() - 1; i >= 0; --i) {
            IContent* node = m_RootContent->GetContent(i);
            if (node != nullptr && node != m_MainContent)
                Guarded_DiscardContent(0, node);
        }
    }
    if (m_Widget != nullptr) {
        // Old and new size are equal, as only a fresh layout is wanted. The posted event is
        // handled later and belongs to the event queue.
        const QSize size = m_Widget->size();
        QCoreApplication::postEvent(m_Widget, new QResizeEvent(size, size));
    }
}
