/*
 * Keeps a resize switch and an aspect ratio, and carries them between a short text, the item and
 * an album's view document. Two equal numbers stand for no particular ratio, which is why the text
 * can then leave them out. ToOpf makes a setting for an album that has none, while FromOpf leaves
 * the item as it was.
 */
#include "settings/CMacResize.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"

CMacResize::CMacResize(bool resize, int first, int second)
    : CResize(eNo)
{
    m_ResizeSwitch = resize ? 1 : 0;
    m_AspectFirst = first;
    m_AspectSecond = second;
}

QString CMacResize::ToString()
{
    // The ratio is dropped when the switch is off, so it reads back as 1 and 1.
    if (m_ResizeSwitch == 0)
        return QStringLiteral("no");
    // Ratios 1 1 and 3 3 both give a bare "yes", which also reads back as 1 and 1.
    if (m_AspectFirst == m_AspectSecond)
        return QStringLiteral("yes");
    return QStringLiteral("yes %1 %2").arg(m_AspectFirst).arg(m_AspectSecond);
}

void CMacResize::FromString(QString& text)
{
    // A lower-case copy lets "No" and "NO" match and keeps the caller's text unchanged.
    QString rest = text.toLower();
    // Only "no" turns the switch off; any other first word turns it on.
    m_ResizeSwitch = NextToken(rest, QString()) == QStringLiteral("no") ? 0 : 1;
    // These stay in force when either number is missing, as in "yes" or "yes 4".
    m_AspectFirst = 1;
    m_AspectSecond = 1;
    const QString first = NextToken(rest, QString());
    const QString second = NextToken(rest, QString());
    if (first.isEmpty() || second.isEmpty())
        return;
    m_AspectFirst = first.toInt(nullptr, 10);
    m_AspectSecond = second.toInt(nullptr, 10);
    // One negative number resets both, so "yes -4 3" gives 1 and 1. A 0 is kept.
    if (m_AspectFirst < 0 || m_AspectSecond < 0) {
        m_AspectFirst = 1;
        m_AspectSecond = 1;
    }
}

void CMacResize::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    if (view->m_Resize == nullptr)
        view->m_Resize = new CResize(eNo);
    CBookSettings::SetAttribute(view->m_Resize, this);
}

void CMacResize::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr || view->m_Resize == nullptr)
        return;
    m_AspectFirst = view->m_Resize->m_AspectFirst;
    m_AspectSecond = view->m_Resize->m_AspectSecond;
    m_ResizeSwitch = view->m_Resize->m_ResizeSwitch;
}

bool CMacResize::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacResize*>(other);
    if (item == nullptr || item->m_ResizeSwitch != m_ResizeSwitch)
        return false;
    const int a = m_AspectFirst;
    const int b = m_AspectSecond;
    const int c = item->m_AspectFirst;
    const int d = item->m_AspectSecond;
    // A side that names no ratio (equal numbers, or a 0) matches any ratio.
    if (a == b || a == 0 || b == 0)
        return true;
    if (c == d)
        return false;
    if (c == 0 || d == 0)
        return true;
    // This is whole-number division: 4 3 and 3 2 both give 1 and match, while 2 1 gives 2. The
    // checks for 0 must come first, as b and d are divisors.
    return a / b == c / d;
}
