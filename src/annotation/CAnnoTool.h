#ifndef BREVADO_ANNOTATION_CANNOTOOL_H
#define BREVADO_ANNOTATION_CANNOTOOL_H

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

class CCustomFlipview;
class QAction;
class QActionGroup;
class QApplication;
class QComboBox;
class QEvent;
class QFocusEvent;
class QFont;
class QKeySequence;
class QPixmap;
class QResizeEvent;
class QTextCharFormat;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class RtfEditField;

// The floating window of formatting controls shown while an annotation box is
// edited in place; it also ends the edit (a 100 ms watch of the book view's
// press flag, events 1207 and 1208) and hands modified text back to the page.
// The main window makes one and ties it to the editor with doConnections().
class CAnnoTool : public QMainWindow
{
    Q_OBJECT

public:
    CAnnoTool(QApplication* application, QWidget* parent, Qt::WindowFlags flags);
    ~CAnnoTool() override;

    CAnnoTool(const CAnnoTool&) = delete;
    CAnnoTool& operator=(const CAnnoTool&) = delete;

    // Ties the tool window to the editor it formats; the controls follow its
    // cursor and its undo, redo and copy availability from then on.
    void doConnections(QTextEdit* editor);
    // Sets the book view's press tracking and starts the 100 ms watch.
    void StartCheckEditField();
    void StopCheckEditField();
    bool isCheckingEditField() const;
    // Ends the edit: stores modified text, hides both windows and parks the
    // editor out of sight.
    void HideAnnotation();
    // The edited annotation box follows the editor after it was moved or
    // resized.
    void setAnnoMovingState();
    // Whether the clipboard holds plain text to paste.
    bool pasteAvailable() const;
    // Whether the book view recorded a press; if so, clears both its flags.
    bool isTrackMouseDown();
    // The swatch that stands for a colour: the colour inside a grey frame.
    static void CreatePixmapByColor(QColor colour, QPixmap& out);
    void saveModifiedText();
    void SetEditTextColor(QColor& colour);
    void ChangeCurrentColor(QColor colour);
    void setTrackMouseDown();
    void setUntrackMouseDown();

    QAction* m_EditCopy = nullptr;
    QAction* m_EditCut = nullptr;
    QAction* m_EditPaste = nullptr;
    QAction* m_EditRedo = nullptr;
    QAction* m_EditUndo = nullptr;
    QAction* m_TextBold = nullptr;
    QAction* m_TextUnderline = nullptr;
    QAction* m_TextItalic = nullptr;
    QAction* m_TextLeft = nullptr;
    QAction* m_TextCenter = nullptr;
    QAction* m_TextRight = nullptr;
    QAction* m_TextJustify = nullptr;
    QAction* m_TextBullet = nullptr;
    QComboBox* m_FontCombo = nullptr;
    QComboBox* m_SizeCombo = nullptr;
    // Not owned: the main window, set right after construction.
    QWidget* m_MainFrame = nullptr;
    QApplication* m_App = nullptr;
    // 1 while the keyboard focus is in this window; event 1207 ends an edit
    // only without it.
    int m_HasFocus = 0;
    // The page editor whose annotation is edited; kept after the edit ends
    // until the next one, guarded because the page kind deletes it at will.
    QPointer<QWidget> m_EditedPage;
    QTimer* m_CheckTimer = nullptr;
    QToolButton* m_ColorButton = nullptr;

    // Not owned: the editor given to doConnections, and the book view the
    // editor lies on (its press flags are the watch's).
    QPointer<RtfEditField> m_Editor;
    QPointer<CCustomFlipview> m_FlipView;

public slots:
    // Hides the tool window when it is shown, shows it otherwise.
    void showToolBar();

protected:
    void customEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void editAnnoUndo();
    void editAnnoRedo();
    void editAnnoCut();
    void editAnnoCopy();
    void editAnnoPaste();
    void redoAvailable(bool available);
    void undoAvailable(bool available);
    void copyAvailable(bool available);
    void textBold();
    void textUnderline();
    void textItalic();
    void textFamily(const QString& family);
    void textSize(const QString& size);
    void textStyle(int style);
    void textAlign(QAction* action);
    void textBullet();
    void fontChanged(const QFont& font);
    void alignmentChanged(int alignment);
    void bulletChanged(int paragraph, int index);
    void slotToolColor1();
    void slotToolColor2();
    void slotToolColor3();
    void slotToolColor4();
    void slotToolColor5();
    void slotToolColor6();
    void slotToolColor7();
    void slotToolColor8();
    void slotToolColor9();
    void slotToolColor10();
    void slotToolColor11();
    void slotToolColor12();
    void slotToolColor13();
    void slotToolColor14();
    void slotToolColor15();
    void slotColor();
    void HandleOnTimer();

    // The toolkit's signals of the editor, turned into the calls above.
    void editorFormatChanged(const QTextCharFormat& format);
    void editorCursorMoved();

private:
    void setupEditActions();
    void setupTextActions();
    QAction* makeAction(QObject* parent, const QString& text, const QString& menuText, const QString& picture,
                        const QKeySequence& key, const char* name, bool toggle);
    // Colour number (1 to 15) of the edit tool bar, applied to the editor.
    void applyToolColor(int number);
};

#endif
