#ifndef BREVADO_FILECOMMANDS_FRMCOPYFROM_H
#define BREVADO_FILECOMMANDS_FRMCOPYFROM_H

#include <QDialog>
#include <QString>
#include <QStringList>

class CPreviewPicture;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QToolButton;

// The save-as panel: frames that a save-as or move file dialog
// (CFileSaveAsDlg) takes in, never shown as a window of its own.
// framePageSaveAs shows the picture being saved with the choices of format
// depth and JPEG quality; frameMoveTo the files being moved and what becomes
// of their pages; frameReview is built but no dialog takes it. It also knows
// which filters, format names and depths go with which file kinds. A command
// keeps one as a local object for its length.
class frmCopyFrom : public QDialog
{
    Q_OBJECT

public:
    frmCopyFrom(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                Qt::WindowFlags fl = {});

    // --- Formats ---

    // The kind code of an extension (with or without its dot, any case):
    // 1 BMP, 2 JPEG, 3 GIF, 4 PNG, 5 TIF ... 25 PTK, 26 HTML, 27 any other.
    int GetFileFormat(const QString& extension) const;
    // The filter text of an extension's kind; for kind 27 one built from the
    // extension, "<EXT> Files (*.<ext>)".
    QString GetFileFilter(const QString& extension) const;
    // Appends the filters offered for a kind to filters and, in step, each
    // one's kind code as text to ids. extension builds the filter of a kind
    // without a fixed one.
    void InitialSettings(int kind, const QString& extension, QStringList& ids, QStringList& filters) const;
    // The picture writer's format name of a picture filter ("BMP", "JPEG",
    // "PNG", "GIF"), extension then its file extension; empty, extension left
    // as it was, for any other text.
    QString GetImageFileFormat(const QString& filter, QString& extension) const;
    // Checks the depth the filter allows for the wanted one and records it
    // in m_Depth; nothing for a filter that is not a picture filter.
    void SetDepth(int depth, const QString& filter);
    // Enables the depths and the quality the filter allows; the checked
    // depth stays checked and recorded even when it is disabled.
    void FilterChanged(const QString& filter);

    // --- Pictures ---

    // Shows the picture and its size in the visible preview whose switch is
    // on; force draws it into framePageSaveAs even while that is hidden, and
    // enables its preview button.
    void DisplayPixmap(const CPreviewPicture& picture, bool force);
    // Puts the paths of the files to be moved into lblFileSelected, a line
    // each; what does not fit shows shortened, whole in the tooltip.
    void ShowFilesSelected(const QStringList& files);
    // Empties the visible previews.
    void CleanPixmap();
    // Puts the picture, fitted to the label's size, into label; an unreadable
    // picture leaves it empty.
    void DrawPixmap(QLabel* label, const CPreviewPicture& picture);

    // framePageSaveAs
    QFrame* framePageSaveAs = nullptr;
    QGroupBox* GroupBox2_2 = nullptr;
    QLabel* picReview2 = nullptr;
    QLabel* lblPicture2 = nullptr;
    QGroupBox* groupQuality = nullptr;
    QLabel* TextLabel1 = nullptr;
    // frameMoveTo
    QLabel* lblFileSelected = nullptr;
    // framePageSaveAs
    QScrollBar* sclbarQuality = nullptr;
    QGroupBox* groupBits = nullptr;
    QRadioButton* rbBits8 = nullptr;
    QRadioButton* rbBits24 = nullptr;
    QRadioButton* rbBits1 = nullptr;
    QRadioButton* rbBits32 = nullptr;
    QRadioButton* rbBits16 = nullptr;
    QRadioButton* rbBits4 = nullptr;
    QFrame* Line2 = nullptr;
    QCheckBox* chkShowOrgPic = nullptr;
    QToolButton* ToolButton2 = nullptr;
    // frameMoveTo
    QFrame* frameMoveTo = nullptr;
    QGroupBox* groupAfterMoving = nullptr;
    QRadioButton* rbMoveFrom = nullptr;
    QRadioButton* rbKeepPicture = nullptr;
    QLabel* lblSelected = nullptr;
    QFrame* Line3 = nullptr;
    // frameReview
    QFrame* frameReview = nullptr;
    QLabel* lblPicture = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* picReview = nullptr;
    QCheckBox* chkPreview = nullptr;
    QCheckBox* chkMultiSelect = nullptr;
    QToolButton* ToolButton1 = nullptr;

    // The file dialog the panel serves (not owned); null outside save-as.
    QFileDialog* m_FileDialog = nullptr;
    // The picture previewed: the source, then the last file highlighted.
    QString m_PictureFile;
    // Bits per pixel the picture is saved in.
    int m_Depth = 32;
    // JPEG quality factor, 10 to 100.
    int m_Quality = 90;
    // After a move: 0 the pages leave the album, 1 they stay, linked to the
    // moved files.
    int m_AfterMoving = 0;

public slots:
    virtual void EnablePreview();
    virtual void EnableMultiSelection();
    virtual void ShowOriginalPicture();
    virtual void Preview();
    virtual void QualityChange(int value);
    virtual void selectBits(bool on);
    virtual void selectMoving(bool on);

private:
    void BuildPageSaveAsFrame();
    void BuildMoveToFrame();
    void BuildReviewFrame();
};

#endif
