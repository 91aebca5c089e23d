/*
 * Keeps the cover overhang as a bare number in text, with no marker word; the album transfers are
 * empty.
 */
#include "settings/CMacCoverOverhang.h"

CMacCoverOverhang::CMacCoverOverhang(int size)
    : CCoverOverhang(eNo, size)
{
}

QString CMacCoverOverhang::ToString()
{
    return QString::number(m_Size);
}

void CMacCoverOverhang::FromString(QString& text)
{
    QString rest = text;
    // Text that is no number reads as 0, and that 0 goes through setSize like any other size.
    setSize(NextToken(rest, QString()).toInt(nullptr, 10));
}

void CMacCoverOverhang::ToOpf(CCustomOpf* /*document*/) {}

void CMacCoverOverhang::FromOpf(CCustomOpf* /*document*/) {}

bool CMacCoverOverhang::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacCoverOverhang*>(other);
    return item != nullptr && item->m_Size == m_Size;
}
