#ifndef BREVADO_FILECOMMANDS_FRMSAVEREPLACE_H
#define BREVADO_FILECOMMANDS_FRMSAVEREPLACE_H

#include <QString>

class QWidget;

// The question asked before a save replaces an existing file: title "Save",
// buttons "Replace" (1) and "Cancel" (0). So far a message box through the
// prompter; the replace prompts of the file commands get their own dialog
// with the copy commands.
class frmSaveReplace
{
public:
    frmSaveReplace(QWidget* parent, const char* name, bool modal);

    // "The file <name> in <absolute folder> already exists. Replace it? "
    void setFileName(const QString& path);
    int exec();

    QString m_Text;

private:
    QWidget* m_Parent = nullptr;
};

#endif
