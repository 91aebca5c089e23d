#include "pagekinds/CLineEdit.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "Kernel/platform/IPrompter.h"

namespace {

const QString idxForbiddenCharacters = QStringLiteral("/*\\:<>?|\"");

} // namespace

CLineEdit::CLineEdit(QWidget* parent, const char* name) : QLineEdit(parent)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    hide();
}

CLineEdit::~CLineEdit() = default;

bool CLineEdit::HasForbiddenCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (idxForbiddenCharacters.contains(c))
            return true;
    }
    return false;
}

void CLineEdit::RefuseForbiddenCharacter()
{
    Prompter().information(nullptr, QStringLiteral("Brevado Orbis"),
                           QStringLiteral("\\ / : * ? \" < > | cannot appeared in file name."));
    // The box took the focus, and losing it hid the field.
    show();
    setFocus(Qt::OtherFocusReason);
}

void CLineEdit::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    if (text.size() == 1 && HasForbiddenCharacter(text)) {
        e->accept();
        RefuseForbiddenCharacter();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CLineEdit::focusOutEvent(QFocusEvent* /*e*/)
{
    // The typed name is dropped: only a press on the list or leaving the
    // page applies it.
    hide();
}

void CLineEdit::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
}
