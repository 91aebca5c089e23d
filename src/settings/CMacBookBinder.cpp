/*
 * Keeps the default ring binding and moves it between its settings text and the album's binder
 * object. FromString reads the labels in the order ToString writes them, and a wrong first label
 * leaves the item unchanged.
 */
#include "settings/CMacBookBinder.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"

CMacBookBinder::CMacBookBinder(int rings, const QString& ringType)
    : CBookBinder(eNo, rings, ringType)
{
}

QString CMacBookBinder::ToString()
{
    return QStringLiteral("numrings: %1 ringtype: %2").arg(m_RingCount).arg(m_RingType);
}

void CMacBookBinder::FromString(QString& text)
{
    QString rest = text;
    // "numrings: 4 ringtype: Wire O" gives 4 and "Wire O".
    if (NextToken(rest, QString()) != QStringLiteral("numrings:"))
        return;
    // A count that is no number becomes 0.
    m_RingCount = NextToken(rest, QString()).toInt(nullptr, 10);
    // The type is the whole rest, blanks inside and at its end included.
    if (NextToken(rest, QString()) == QStringLiteral("ringtype:"))
        m_RingType = rest;
}

void CMacBookBinder::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    CBookBinder value(eNo, m_RingCount, m_RingType);
    // An album without a binder first gets an empty one, so there is an object to set.
    if (view->m_BookBinder == nullptr)
        view->m_BookBinder = new CBookBinder(eNo, 0, QString());
    CBookSettings::SetAttribute(view->m_BookBinder, &value);
}

void CMacBookBinder::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    // Without a binder in the album the default keeps its values.
    if (view == nullptr || view->m_BookBinder == nullptr)
        return;
    m_RingCount = view->m_BookBinder->m_RingCount;
    m_RingType = view->m_BookBinder->m_RingType;
}

bool CMacBookBinder::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacBookBinder*>(other);
    return item != nullptr && item->m_RingCount == m_RingCount && item->m_RingType == m_RingType;
}
