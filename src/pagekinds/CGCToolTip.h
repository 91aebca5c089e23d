#ifndef BREVADO_PAGEKINDS_CGCTOOLTIP_H
#define BREVADO_PAGEKINDS_CGCTOOLTIP_H

#include <QObject>
#include <QPoint>
#include <QString>

class CIdxWidget;

// The tool tip of a list widget: the page file of the entry under the mouse,
// bound to that entry's rectangle, and nothing over empty space. It watches
// the widget's tool-tip events; the widget makes one for itself.
class CGCToolTip : public QObject
{
    Q_OBJECT

public:
    explicit CGCToolTip(CIdxWidget* listWidget);
    ~CGCToolTip() override;

    CGCToolTip(const CGCToolTip&) = delete;
    CGCToolTip& operator=(const CGCToolTip&) = delete;

    // Shows the tip for p (widget coordinates), or hides any tip when no
    // entry lies there; globalPos places it.
    void maybeTip(const QPoint& p, const QPoint& globalPos);
    void UpdateString(const QString& text);
    QString text() const { return m_Text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CIdxWidget* m_ListWidget;
    QString m_Text;
};

#endif
