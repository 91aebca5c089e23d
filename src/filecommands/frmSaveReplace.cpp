#include "filecommands/frmSaveReplace.h"

#include <QFileInfo>

#include "Kernel/platform/IPrompter.h"

frmSaveReplace::frmSaveReplace(QWidget* parent, const char* /*name*/, bool /*modal*/)
    : m_Parent(parent)
{
}

void frmSaveReplace::setFileName(const QString& path)
{
    const QFileInfo file(path);
    m_Text = QStringLiteral("The file ") + file.fileName() + QStringLiteral(" in ") + file.absolutePath()
             + QStringLiteral(" already exists. Replace it? ");
}

int frmSaveReplace::exec()
{
    const int answer = Prompter().message(m_Parent, IPrompter::Icon::Question, QStringLiteral("Save"), m_Text,
                                          {QStringLiteral("Replace"), QStringLiteral("Cancel")}, 1, 1);
    return answer == 0 ? 1 : 0;
}
