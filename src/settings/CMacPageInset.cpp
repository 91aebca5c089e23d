/*
 * Carries the four default page margins and their switch between text, the item and an album's
 * view document. The text has a marker word, then top, bottom, inner and outer, then the switch,
 * all told apart by position. The album transfers need margins that already exist there and do
 * nothing without them.
 */
#include "settings/CMacPageInset.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"
#include "settings/SettingText.h"

namespace {

const QString PageInsetWord = QStringLiteral("PageInset");

} // namespace

CMacPageInset::CMacPageInset(double top, double bottom, double inner, double outer, bool insetSwitch)
    : CPageInset(eNo, top, bottom, inner, outer, insetSwitch)
{
}

QString CMacPageInset::ToString()
{
    using SettingText::Fraction;
    return QStringList{PageInsetWord, Fraction(m_Top), Fraction(m_Bot), Fraction(m_Inner), Fraction(m_Outer),
                       SettingText::TrueFalse(m_Flag)}
        .join(QLatin1Char(' '));
}

void CMacPageInset::FromString(QString& text)
{
    using SettingText::ReadFraction;
    QString rest = text;
    // Text led by another word leaves the margins and the switch as they were.
    if (NextToken(rest, QString()) != PageInsetWord)
        return;
    // Each margin goes through its setter, not straight into the field, so that the setter can
    // hold it in range.
    setTop(ReadFraction(NextToken(rest, QString())));
    setBot(ReadFraction(NextToken(rest, QString())));
    setInner(ReadFraction(NextToken(rest, QString())));
    setOuter(ReadFraction(NextToken(rest, QString())));
    // Any word but "TRUE" turns the switch off.
    m_Flag = NextToken(rest, QString()) == QStringLiteral("TRUE");
}

void CMacPageInset::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr || view->m_PageInset == nullptr)
        return;
    // The value's own copy leaves the switch out.
    view->m_PageInset->setAttribute(this);
    view->m_PageInset->m_Flag = m_Flag;
}

void CMacPageInset::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr || view->m_PageInset == nullptr)
        return;
    setAttribute(view->m_PageInset);
    // The switch is fetched by itself, for the same reason that ToOpf stores it by itself.
    m_Flag = view->m_PageInset->m_Flag;
}

bool CMacPageInset::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacPageInset*>(other);
    // The margins are compared exactly, without any tolerance for rounding.
    return item != nullptr && item->m_Top == m_Top && item->m_Bot == m_Bot && item->m_Inner == m_Inner
           && item->m_Outer == m_Outer && item->m_Flag == m_Flag;
}
