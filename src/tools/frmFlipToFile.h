#ifndef BREVADO_TOOLS_FRMFLIPTOFILE_H
#define BREVADO_TOOLS_FRMFLIPTOFILE_H

#include <QDialog>
#include <QStringList>
#include <Qt>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

// The modal dialog of Flip To > File Name...: the album's page files in page
// order, narrowed as the user types the beginning of a name. The command
// fills m_FileNameList and lstFileList, runs it through the prompter and on 1 reads
// txtFileName, which then is one of the listed names exactly.
class frmFlipToFile : public QDialog
{
    Q_OBJECT

public:
    explicit frmFlipToFile(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                           Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmFlipToFile() override;

    frmFlipToFile(const frmFlipToFile&) = delete;
    frmFlipToFile& operator=(const frmFlipToFile&) = delete;

    QGroupBox* GroupBox15 = nullptr;
    QLabel* TextLabel32 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QGroupBox* GroupBox16 = nullptr;
    QLabel* TextLabel32_2 = nullptr;
    QListWidget* lstFileList = nullptr;
    QPushButton* btnFlipTo = nullptr;
    QPushButton* btnCancel = nullptr;
    // Every listed name, in page order.
    QStringList m_FileNameList;

    // Lists names, in page order, as the names to choose from.
    void SetFileNames(const QStringList& names);

public slots:
    // Typing narrows the list to the names that begin with the text, letter
    // case ignored; a text set by a choice in the list leaves it alone.
    virtual void slotFileNameChanged();
    virtual void slotCancel();
    virtual void slotDoubleClick();
    // Accepts a text that is one of the listed names exactly; otherwise says
    // so and stays open.
    virtual void slotFlipTo();
    virtual void slotSelectedFile(QListWidgetItem* item);
};

#endif
