/*
 * Keeps a document's colours in a list whose order is their numbering, and converts that list from
 * and to RTF. addColor() only appends, so a number from getId() stays valid until parse() refills
 * the list. getString() writes the entries in the same order.
 */
#include "annotation/RtfColor.h"

#include <algorithm>

#include "annotation/RtfModule.h"

RtfColor::RtfColor() = default;

void RtfColor::addColor(const QColor& color)
{
    m_Colors.append(color);
}

QColor RtfColor::getColor(int position) const
{
    if (position < 0 || position >= m_Colors.size())
        return QColor(0, 0, 0);
    return m_Colors.at(position);
}

int RtfColor::getId(const QColor& color) const
{
    // QColor's equality also compares alpha and colour model, though getString() writes only red,
    // green and blue.
    return static_cast<int>(m_Colors.indexOf(color));
}

QString RtfColor::getString() const
{
    QString table = QStringLiteral("{\\colortbl");
    for (const QColor& color : m_Colors)
        table += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(color.red()).arg(color.green()).arg(color.blue());
    table += QLatin1Char('}');
    return table;
}

int RtfColor::parse(const QString& text, int& pos)
{
    m_Colors.clear();
    const int end = RtfModule::RtfTextEnd(text);
    pos = std::clamp(pos, 0, end);
    int red = 0;
    int green = 0;
    int blue = 0;
    while (pos < end) {
        const QChar c = text.at(pos++);
        if (c == QLatin1Char(';')) {
            m_Colors.append(QColor(red, green, blue));
        } else if (c == QLatin1Char('\\')) {
            QString word;
            int number = 1;
            RtfModule::RtfParseCommand(text, pos, word, number);
            word = word.toLower();
            // QColor would turn an out-of-range component into an invalid
            // colour.
            const int component = std::clamp(number, 0, 255);
            if (word == QLatin1String("red"))
                red = component;
            else if (word == QLatin1String("green"))
                green = component;
            else if (word == QLatin1String("blue"))
                blue = component;
        } else if (c == QLatin1Char('{')) {
            // The nested group's closing brace must be consumed here, or the branch below would
            // take it for the table's end.
            RtfModule::RtfIgnoreGroup(text, pos);
            if (pos < end && text.at(pos) == QLatin1Char('}'))
                ++pos;
        } else if (c == QLatin1Char('}')) {
            // Catches a last entry without its semicolon: "\red255}" adds red here, while
            // "\red255;}" adds nothing, as the components still equal the entry just stored.
            const QColor last(red, green, blue);
            if (m_Colors.isEmpty() || m_Colors.last() != last)
                m_Colors.append(last);
            --pos;
            return 1;
        }
    }
    return 1;
}
