#include "annotation/RtfEditField.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include "annotation/RtfState.h"
#include "annotation/RtfTarget.h"
#include "annotation/RtfWriter.h"

RtfEditField::RtfEditField(QWidget* parent)
    : QTextEdit(parent)
{
}

RtfEditField::~RtfEditField() = default;

namespace {

// The toolkit's horizontal alignment flags as the RTF state keeps them.
int annoAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return 2;
    if (alignment & Qt::AlignHCenter)
        return 4;
    if (alignment & Qt::AlignJustify)
        return 8;
    return 1;
}

// Drives target with the document's paragraphs and runs: each run's font,
// size (times sizeFactor), weight, slant, underline, colour and its
// paragraph's alignment, then its text. The editor's own export, with
// lists, arrives with the annotation editor.
void annoExport(const QTextDocument& document, double sizeFactor, RtfTarget* target)
{
    if (target->PreProcess() == 0)
        return;
    const QFont base = document.defaultFont();
    const double basePoints = base.pointSizeF() > 0 ? base.pointSizeF() : 12.0;
    bool firstBlock = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!firstBlock)
            target->write(QStringLiteral("\r\n"));
        firstBlock = false;
        const int alignment = annoAlignment(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            auto* state = new RtfState;
            const QStringList families = format.fontFamilies().toStringList();
            state->m_FontName = families.isEmpty() ? base.family() : families.first();
            const double points = format.fontPointSize() > 0 ? format.fontPointSize() : basePoints;
            // Half points are what the page file can carry.
            state->m_FontSize = std::max(0.5, std::round(points * sizeFactor * 2.0) / 2.0);
            state->m_Bold = format.fontWeight() >= QFont::Bold ? 1 : 0;
            state->m_Italic = format.fontItalic() ? 1 : 0;
            state->m_Underline = format.fontUnderline() ? 1 : 0;
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                state->m_Color = format.foreground().color();
            state->m_Alignment = alignment;
            target->setState(state, true);
            target->write(RtfWriter::EscapeText(fragment.text()));
        }
    }
    target->PostProcess();
}

} // namespace

void RtfEditField::saveText(QString& rtf, double sizeFactor)
{
    RtfWriter writer;
    annoExport(*document(), sizeFactor, &writer);
    rtf = writer.getText();
}
