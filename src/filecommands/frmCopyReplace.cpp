#include "filecommands/frmCopyReplace.h"

#include "Kernel/platform/IPrompter.h"

namespace {

const QChar Quote = QLatin1Char('"');

} // namespace

frmCopyReplace::frmCopyReplace(QWidget* parent, const char* /*name*/, bool /*modal*/, Qt::WindowFlags /*flags*/)
    : m_Parent(parent)
{
}

void frmCopyReplace::setProperties(const QString& destination, const QString& name, const QString& extension,
                                   bool showApplyAll)
{
    m_Destination = QStringLiteral("Preparing copy to ") + Quote + destination + Quote;
    m_Description = QStringLiteral("An item named ") + Quote + name + Quote + QStringLiteral(" with extension ")
                    + Quote + QLatin1Char('.') + extension + Quote
                    + QStringLiteral(" already exists in this location. Do you want to replace it with the one "
                                     "you are moving?");
    m_ShowApplyAll = showApplyAll;
}

int frmCopyReplace::exec()
{
    // The buttons stand as on the form: "Replace" rightmost and the default;
    // closing the prompt keeps the existing file.
    const QStringList buttons{QStringLiteral("Don't Replace"), QStringLiteral("Stop"), QStringLiteral("Replace")};
    const QString checkBox = m_ShowApplyAll ? QStringLiteral("Apply to all") : QString();
    const int answer = Prompter().messageWithCheckBox(m_Parent, IPrompter::Icon::Warning, QStringLiteral("Copy"),
                                                      m_Destination + QStringLiteral("\n\n") + m_Description,
                                                      buttons, 2, 0, checkBox, &m_ApplyAll);
    switch (answer) {
    case 2: return 1;
    case 1: return -1;
    default: return 0;
    }
}
