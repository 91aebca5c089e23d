#ifndef BREVADO_FILECOMMANDS_FRMCOPYREPLACE_H
#define BREVADO_FILECOMMANDS_FRMCOPYREPLACE_H

#include <QString>
#include <Qt>

class QWidget;

// The question asked when a file copied into a folder meets a file of its
// name there: title "Copy", buttons "Replace" (1), "Don't Replace" (0, also
// Escape) and "Stop" (-1), and, when the run holds several files, the check
// box "Apply to all", read after exec. So far a message box through the
// prompter.
class frmCopyReplace
{
public:
    frmCopyReplace(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags = {});

    // Names the destination folder (its name alone) and the existing item by
    // its name and extension; showApplyAll offers "Apply to all".
    void setProperties(const QString& destination, const QString& name, const QString& extension,
                       bool showApplyAll);
    int exec();

    // The destination line and the question.
    QString m_Destination;
    QString m_Description;
    bool m_ShowApplyAll = true;
    // Whether "Apply to all" was ticked when the prompt closed.
    bool m_ApplyAll = false;

private:
    QWidget* m_Parent = nullptr;
};

#endif
