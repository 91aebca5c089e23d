/*
 * Keeps three speeds as plain numbers in text, in the order minimum, default, maximum, but trades
 * only the default with an album. The limits stay with the item.
 */
#include "settings/CMacFlippingSpeed.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"

CMacFlippingSpeed::CMacFlippingSpeed(int minimum, int defaultSpeed, int maximum)
    : CFlippingSpeed(eNo, minimum, defaultSpeed, maximum)
{
}

QString CMacFlippingSpeed::ToString()
{
    // Speeds 10, 40 and 90 give "10 40 90".
    return QStringLiteral("%1 %2 %3").arg(m_Minimum).arg(m_Default).arg(m_Maximum);
}

void CMacFlippingSpeed::FromString(QString& text)
{
    QString rest = text;
    // The numbers are told apart by position alone. toInt turns an empty or unreadable one into 0
    // before the setter gets it.
    setMinimum(NextToken(rest, QString()).toInt(nullptr, 10));
    setDefault(NextToken(rest, QString()).toInt(nullptr, 10));
    setMaximum(NextToken(rest, QString()).toInt(nullptr, 10));
}

void CMacFlippingSpeed::ToOpf(CCustomOpf* document)
{
    if (CFlipdoc* view = ViewDocumentOf(document))
        view->m_FlipSpeed = m_Default;
}

void CMacFlippingSpeed::FromOpf(CCustomOpf* document)
{
    // The album's speed goes through the same setter as a speed read from text.
    if (CFlipdoc* view = ViewDocumentOf(document))
        setDefault(view->m_FlipSpeed);
}

bool CMacFlippingSpeed::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacFlippingSpeed*>(other);
    return item != nullptr && item->m_Minimum == m_Minimum && item->m_Default == m_Default
           && item->m_Maximum == m_Maximum;
}
