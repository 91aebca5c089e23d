#ifndef BREVADO_FILECOMMANDS_FRMRENAME_H
#define BREVADO_FILECOMMANDS_FRMRENAME_H

#include <QDialog>
#include <QRect>
#include <QString>
#include <Qt>

class CPreviewPicture;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The modal dialog in which the user gives a page's file a new base name:
// the folder, the old name, the new name without its extension (which stays)
// and a preview of the picture. The caller makes it on its stack, fills the
// public fields, runs it through the prompter and, on 1, renames the file itself.
class frmRename : public QDialog
{
    Q_OBJECT

public:
    explicit frmRename(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                       Qt::WindowFlags fl = Qt::WindowFlags());
    ~frmRename() override;

    // The place a picture of w x h takes when fitted into an area of W x H,
    // its aspect ratio kept, centred; null for equal sizes.
    static QRect HandleObjResize(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);
    // Shows the picture in the label fitted to the label's size, decoded at
    // that size from the file; unscaled when it is the label's size, empty
    // when the file cannot be read.
    void DrawPixmap(QLabel* label, const CPreviewPicture& picture);
    // Fills the form for the file at path: its folder, its name, the base
    // name proposed (and kept in m_OldName), the extension and the preview
    // of a picture. A folder or name longer than its place shows shortened
    // in the middle, whole in its tooltip.
    void ShowFile(const QString& path);

    QGroupBox* GroupBox2 = nullptr;
    QLabel* picReview = nullptr;
    QLabel* TextLabel8 = nullptr;
    QLabel* TextLabel6 = nullptr;
    QLabel* TextLabel7 = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblExt = nullptr;
    QLineEdit* txtNewFile = nullptr;
    QLabel* lblFolder = nullptr;
    QLabel* lblOldFile = nullptr;
    // The old base name, which the new one must differ from.
    QString m_OldName = QStringLiteral("");

public slots:
    // Accepts a new name that is not empty, differs from the old one (letter
    // case counting) and can name a file; otherwise tells the user and stays
    // open.
    virtual void slotRename();

protected slots:
    virtual void languageChange();
};

#endif
