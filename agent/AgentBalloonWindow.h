#pragma once

#include <QWidget>

// The word balloon that shows what the character says while it speaks.
class AgentBalloonWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AgentBalloonWindow(QWidget *parent = nullptr);

    // Shows the text above (or, near the top of the screen, below) the character's frame.
    void ShowText(const QString &text, const QRect &characterFrame);
    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect TextRect() const;

    QString m_text;
    bool m_pointsDown = true;
};
