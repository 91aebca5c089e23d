/*
 * Keeps an automatic flag and a page count, and shares its text form and comparison with other
 * cache counts through CacheCountText. The album transfers are empty.
 */
#include "settings/CMacMaxActivePages.h"

#include <QtGlobal>

#include "settings/CacheCountText.h"

namespace {

const QString MaxActivePagesWord = QStringLiteral("MaxActivePages");
constexpr int MaxActivePagesAutomatic = 6;

} // namespace

CMacMaxActivePages::CMacMaxActivePages(bool automatic, int number)
    : m_Automatic(automatic)
    , m_Number(automatic ? MaxActivePagesAutomatic : number)
{
}

QString CMacMaxActivePages::ToString()
{
    return CacheCountText::Write(m_Automatic, m_Number, MaxActivePagesWord);
}

void CMacMaxActivePages::FromString(QString& text)
{
    // The marker word and the automatic count must be the ones that ToString and the constructor
    // use, or a written item would read back differently.
    CacheCountText::Read(text, MaxActivePagesWord, MaxActivePagesAutomatic, m_Automatic, m_Number);
}

void CMacMaxActivePages::ToOpf(CCustomOpf* /*document*/) {}

void CMacMaxActivePages::FromOpf(CCustomOpf* /*document*/) {}

bool CMacMaxActivePages::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacMaxActivePages*>(other);
    return item != nullptr && CacheCountText::Equal(m_Automatic, m_Number, item->m_Automatic, item->m_Number);
}

void CMacMaxActivePages::SetValue(int number)
{
    // A number outside the range moves to the nearer end: 3 becomes 6, 8 stays and 12 becomes 10.
    m_Number = qBound(6, number, 10);
}
