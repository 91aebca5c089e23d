#ifndef BREVADO_KERNEL_CHYPERLINK_H
#define BREVADO_KERNEL_CHYPERLINK_H

#include <QLabel>
#include <QString>

class QMouseEvent;
class QWidget;

// A label that opens its web address in the user's browser when any mouse
// button presses it; it shows the pointing hand. Make it like a QLabel and
// give it its address with setUrl.
class CHyperLink : public QLabel
{
    Q_OBJECT

public:
    explicit CHyperLink(QWidget* parent = nullptr, const char* name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~CHyperLink() override;

    void setUrl(const QString& url);
    QString url() const { return m_Url; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_Url;
};

#endif
